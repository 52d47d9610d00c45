/*
 * Finds the samples of a WAV inside its bytes without copying them. The walk goes from chunk to
 * chunk until it has both a layout and a sample range, and gives up at once on a layout that
 * cannot go to SDL as stored. Chunk sizes come from the file, so each is cut to the bytes that are
 * there before it is used.
 */
#include "engine/audio/WavPcm.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

constexpr std::uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

// Works from the highest byte down: 0x44 0xAC becomes 0xAC44, which is 44100.
std::uint32_t readLe(const std::uint8_t* at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = value << 8 | at[i];
  return value;
}

std::optional<SDL_AudioFormat> sampleFormat(std::uint16_t tag, std::uint16_t bits) {
  if (tag == kPcm && bits == 8)
    return AUDIO_U8;
  if (tag == kPcm && bits == 16)
    return AUDIO_S16LSB;
  if (tag == kPcm && bits == 32)
    return AUDIO_S32LSB;
  if (tag == kFloat && bits == 32)
    return AUDIO_F32LSB;
  return std::nullopt;
}

} // namespace

std::optional<WavPcm> WavPcm::find(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return std::nullopt;
  std::optional<PcmFormat> format;
  int blockAlign = 0;
  const std::uint8_t* data = nullptr;
  std::size_t dataBytes = 0;
  // Chunks may come in any order, each padded to an even length.
  for (std::size_t at = 12; at + 8 <= bytes.size() && !(format && data);) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::size_t size = std::min<std::size_t>(readLe(chunk + 4, 4), bytes.size() - at - 8);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      std::uint16_t tag = static_cast<std::uint16_t>(readLe(chunk + 8, 2));
      // An extensible header keeps the real tag in the first two bytes of its sub-format, 24 bytes
      // into the chunk body, hence the 26 bytes needed.
      if (tag == kExtensible && size >= 26)
        tag = static_cast<std::uint16_t>(readLe(chunk + 8 + 24, 2));
      const auto bits = static_cast<std::uint16_t>(readLe(chunk + 8 + 14, 2));
      const auto sample = sampleFormat(tag, bits);
      const auto channels = static_cast<int>(readLe(chunk + 8 + 2, 2));
      const auto rate = static_cast<int>(readLe(chunk + 8 + 4, 4));
      if (!sample || channels < 1 || channels > 2 || rate <= 0)
        return std::nullopt;
      format = PcmFormat{*sample, channels, rate};
      blockAlign = static_cast<int>(readLe(chunk + 8 + 12, 2));
      // 16-bit stereo must state 4 bytes a frame. Equality also keeps the divisor at the end from
      // being zero.
      if (blockAlign != format->frameBytes())
        return std::nullopt;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      dataBytes = size;
    }
    // A 5-byte chunk moves on by 14: header, body and pad byte.
    at += 8 + size + (size & 1);
  }
  if (!format || !data)
    return std::nullopt;
  // Rounds down, so a cut last frame is dropped: 10 bytes of 4-byte frames give 2.
  return WavPcm{*format, data, dataBytes / static_cast<std::size_t>(blockAlign)};
}

} // namespace engine

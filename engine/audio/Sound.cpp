/*
 * Turns raw file bytes into a sound asset after telling the container by its leading bytes;
 * nothing is decoded here, and unknown bytes throw before an id is used up.
 */
#include "engine/audio/Sound.h"

#include <atomic>
#include <cstring>
#include <stdexcept>

namespace engine {

namespace {

bool startsWith(const std::vector<std::uint8_t>& bytes, std::size_t at, const char* magic) {
  const std::size_t n = std::strlen(magic);
  return bytes.size() >= at + n && std::memcmp(bytes.data() + at, magic, n) == 0;
}

} // namespace

std::shared_ptr<Sound> Sound::fromEncoded(std::vector<std::uint8_t> bytes, std::string name) {
  static std::atomic<std::uint64_t> nextId{1};
  auto sound = std::make_shared<Sound>();
  // RIFF also wraps other kinds of file, so the form type at byte 8 must match too. An MP3 without
  // an ID3 tag is known by its frame sync, eleven set bits: 0xFF, then a byte such as 0xFB.
  if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WAVE"))
    sound->format_ = Format::Wav;
  else if (startsWith(bytes, 0, "OggS"))
    sound->format_ = Format::Ogg;
  else if (startsWith(bytes, 0, "ID3") || (bytes.size() >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0))
    sound->format_ = Format::Mp3;
  else
    throw std::runtime_error("Sound \"" + name + "\" is not WAV, Ogg Vorbis or MP3");
  sound->name_ = std::move(name);
  sound->bytes_ = std::move(bytes);
  sound->id_ = nextId++;
  return sound;
}

} // namespace engine

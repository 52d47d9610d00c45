#pragma once

#include <SDL_audio.h>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

// A layout of interleaved samples: SDL's sample format, channel count and frames a second.
struct PcmFormat {
  SDL_AudioFormat format = AUDIO_S16LSB;
  int channels = 0;
  int rate = 0;

  int frameBytes() const { return SDL_AUDIO_BITSIZE(format) / 8 * channels; }
};

// The PCM of a WAV file where it lies in the file's bytes, unconverted.
struct WavPcm {
  PcmFormat format;
  const std::uint8_t* data = nullptr;
  std::size_t frames = 0;

  // The PCM of `bytes` when its samples are a layout SDL converts as stored (8, 16 or 32-bit integers or 32-bit
  // floats, mono or stereo); nothing for other WAVs (compressed, 24-bit, more channels) and for other files. The
  // view points into `bytes`. A data chunk that claims more than the file holds is cut to what is there.
  static std::optional<WavPcm> find(const std::vector<std::uint8_t>& bytes);
};

} // namespace engine

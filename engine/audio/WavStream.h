#pragma once

#include "engine/audio/WavPcm.h"

#include <atomic>
#include <memory>
#include <vector>

namespace engine {

// One playback of stored PCM, converted to the output's format as it is asked for rather than all at once: from
// a start frame, repeated `loops` more times (each repeat from the start frame again, joined without a gap), as
// many output frames a pass as a whole conversion gives. The mixer's audio thread calls fill(); ended() may be
// read on any thread. The PCM's bytes must outlive the stream.
class WavStream {
public:
  // Throws std::invalid_argument when `startFrame` is not inside the PCM, std::runtime_error when SDL cannot
  // convert between the two formats.
  WavStream(const WavPcm& pcm, std::size_t startFrame, int loops, const PcmFormat& output);
  WavStream(const WavStream&) = delete;
  WavStream& operator=(const WavStream&) = delete;

  // True when SDL's converter gives, stretch by stretch, the samples it gives converting the whole at once: an
  // output rate that is a whole multiple of the PCM's (SDL 2's stream resampler shifts the phase of other ratios
  // at each stretch).
  static bool convertsExactly(const PcmFormat& pcm, const PcmFormat& output);

  // Writes `length` bytes of output, a whole number of frames; silence once the sound and its repeats are over.
  void fill(std::uint8_t* out, int length);
  // True once fill() has given out the last converted sample.
  bool ended() const { return ended_.load(std::memory_order_acquire); }

private:
  // Hands the converter its next stretch of PCM; past the last repeat, silence, which pushes out the samples the
  // resampler holds back (SDL 2's flush loses them when the last stretch was long). False when SDL refuses it.
  bool feed();

  WavPcm pcm_;
  std::size_t start_;
  std::size_t next_;
  int loopsLeft_;
  // Output frames still to give out, over every pass.
  std::uint64_t remaining_ = 0;
  int outputFrameBytes_;
  std::uint8_t silence_;
  std::vector<std::uint8_t> pcmSilence_;
  int silenceFed_ = 0;
  struct FreeConverter {
    void operator()(SDL_AudioStream* converter) const;
  };
  std::unique_ptr<SDL_AudioStream, FreeConverter> converter_;
  std::atomic<bool> ended_{false};
};

} // namespace engine

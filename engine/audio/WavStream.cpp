/*
 * Pulls PCM through an SDL audio stream as output is asked for. fill() first takes what the
 * converter has ready and calls feed() only when that yields nothing, so little sound is queued at
 * a time. The normal end comes from a count of output frames fixed at construction, not from the
 * converter running dry, which also cuts off the silence fed last.
 */
#include "engine/audio/WavStream.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Frames converted at a time, few enough that the converter's queue stays a few kilobytes.
constexpr std::size_t kFeedFrames = 1024;
// The resampler holds back far fewer frames than this many stretches of silence; past them the stream ends
// rather than spin on the audio thread.
constexpr int kSilenceFeeds = 8;

// Unsigned samples rest at mid-range, so zero bytes would be a full negative swing there.
std::uint8_t silenceOf(SDL_AudioFormat format) {
  return SDL_AUDIO_ISSIGNED(format) ? 0 : 0x80;
}

} // namespace

WavStream::WavStream(const WavPcm& pcm, std::size_t startFrame, int loops, const PcmFormat& output)
    : pcm_(pcm), start_(startFrame), next_(startFrame), loopsLeft_(std::max(loops, 0)),
      outputFrameBytes_(output.frameBytes()), silence_(silenceOf(output.format)),
      pcmSilence_(kFeedFrames * static_cast<std::size_t>(pcm.format.frameBytes()), silenceOf(pcm.format.format)),
      converter_(SDL_NewAudioStream(pcm.format.format, static_cast<Uint8>(pcm.format.channels), pcm.format.rate,
                                    output.format, static_cast<Uint8>(output.channels), output.rate)) {
  // Must come before the subtraction below, which would wrap.
  if (startFrame >= pcm.frames)
    throw std::invalid_argument("The sound starts past its end");
  if (!converter_)
    throw std::runtime_error(std::string("Cannot convert the sound: ") + SDL_GetError());
  const std::uint64_t pass =
      (pcm.frames - startFrame) * static_cast<std::uint64_t>(output.rate) / static_cast<std::uint64_t>(pcm.format.rate);
  // One second from 22050 to 44100 Hz is 44100 frames a pass; with 2 loops, 132300 in all.
  remaining_ = pass * (static_cast<std::uint64_t>(loopsLeft_) + 1);
}

bool WavStream::convertsExactly(const PcmFormat& pcm, const PcmFormat& output) {
  return pcm.rate > 0 && output.rate % pcm.rate == 0;
}

void WavStream::FreeConverter::operator()(SDL_AudioStream* converter) const {
  SDL_FreeAudioStream(converter);
}

void WavStream::fill(std::uint8_t* out, int length) {
  int written = 0;
  while (written < length && !ended()) {
    // Capped at the frames still owed, so the padding silence is not given out as sound.
    const auto wanted = static_cast<int>(std::min<std::uint64_t>(
        static_cast<std::uint64_t>(length - written), remaining_ * static_cast<std::uint64_t>(outputFrameBytes_)));
    const int got = wanted > 0 ? SDL_AudioStreamGet(converter_.get(), out + written, wanted) : 0;
    if (got > 0) {
      written += got;
      remaining_ -= static_cast<std::uint64_t>(got / outputFrameBytes_);
    }
    // The order matters: feed() is tried only while frames are owed and the converter has nothing
    // ready. A refusal ends the stream, as this loop would otherwise not finish.
    if (remaining_ == 0 || got < 0 || (got == 0 && !feed()))
      ended_.store(true, std::memory_order_release);
  }
  std::memset(out + written, silence_, static_cast<std::size_t>(length - written));
}

bool WavStream::feed() {
  // Rewinds without flushing the converter, so its resampler runs on across the joint.
  if (next_ >= pcm_.frames && loopsLeft_ > 0) {
    --loopsLeft_;
    next_ = start_;
  }
  if (next_ >= pcm_.frames)
    return ++silenceFed_ <= kSilenceFeeds &&
           SDL_AudioStreamPut(converter_.get(), pcmSilence_.data(), static_cast<int>(pcmSilence_.size())) == 0;
  const std::size_t frames = std::min(kFeedFrames, pcm_.frames - next_);
  const auto frameBytes = static_cast<std::size_t>(pcm_.format.frameBytes());
  if (SDL_AudioStreamPut(converter_.get(), pcm_.data + next_ * frameBytes, static_cast<int>(frames * frameBytes)) != 0)
    return false;
  next_ += frames;
  return true;
}

} // namespace engine

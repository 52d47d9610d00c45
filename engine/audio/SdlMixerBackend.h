#pragma once

#include "engine/audio/AudioBackend.h"

#include <map>
#include <memory>

namespace engine {

class MainLoop;

// Plays through SDL_mixer. Only one may exist at a time (the mixer is a process-wide device). The mixer tells
// of ended channels on its audio thread; poll() picks them up on the main thread and posts `finished`.
// Short sounds are decoded whole once; long WAVs (the music) stream from their stored PCM on a channel of their
// own, so the channel volume still crossfades them: a streamed playback that has run out is halted by poll().
class SdlMixerBackend : public AudioBackend {
public:
  // Opens the audio device; throws std::runtime_error when it cannot.
  explicit SdlMixerBackend(MainLoop& loop, int channels = 32);
  ~SdlMixerBackend() override;
  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  std::optional<ChannelId> play(const std::shared_ptr<Sound>& sound, double startMs, int loops, double volume) override;
  void setVolume(ChannelId channel, double volume) override;
  void stop(ChannelId channel) override;
  bool isPlaying(ChannelId channel) const override;
  void poll() override;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace engine

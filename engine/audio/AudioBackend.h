#pragma once

#include "engine/core/Signal.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace engine {

class Sound;

// One playback of a sound. Ids are never reused, so stopping a playback that has ended is harmless even when
// the mixer has since given its channel to another sound.
using ChannelId = std::uint64_t;

class AudioBackend {
public:
  virtual ~AudioBackend() = default;

  // Starts `sound` at `startMs` from its beginning, playing it `loops` more times after the first (each repeat
  // starting again at `startMs`), at `volume` 0..1. Answers no channel when the platform grants none. A sound
  // may sound on several channels at once.
  virtual std::optional<ChannelId> play(const std::shared_ptr<Sound>& sound, double startMs, int loops,
                                        double volume) = 0;
  virtual void setVolume(ChannelId channel, double volume) = 0;
  // Silences the playback at once; a stopped playback announces no `finished`.
  virtual void stop(ChannelId channel) = 0;
  virtual bool isPlaying(ChannelId channel) const = 0;
  // Called once a frame by the application's loop.
  virtual void poll() {}

  // A playback that came to its own end, announced on the main loop.
  Signal<ChannelId> finished;
};

} // namespace engine

#pragma once

#include "engine/audio/AudioBackend.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

// The audio backend of tests and of the headless driver: records every call, grants channels as scripted and
// lets the test end a playback.
class RecordingBackend : public AudioBackend {
public:
  enum class Kind { Play, SetVolume, Stop };
  struct Call {
    Kind kind;
    std::string sound; // the sound's name (Play only)
    double startMs = 0;
    int loops = 0;
    double volume = 0;
    std::optional<ChannelId> channel; // granted channel of a Play, target of SetVolume and Stop
  };

  std::optional<ChannelId> play(const std::shared_ptr<Sound>& sound, double startMs, int loops, double volume) override;
  void setVolume(ChannelId channel, double volume) override;
  void stop(ChannelId channel) override;
  bool isPlaying(ChannelId channel) const override;

  const std::vector<Call>& calls() const { return calls_; }
  void clear() { calls_.clear(); }
  // The playback's current volume; throws std::out_of_range for an id never granted.
  double volume(ChannelId channel) const;
  std::size_t playingCount() const;

  // Refuses the next `count` plays (as a mixer with no free channel would).
  void refuseNext(int count) { refuseNext_ = count; }
  // Grants at most `limit` simultaneous playbacks (0: no limit).
  void setChannelLimit(std::size_t limit) { channelLimit_ = limit; }
  // Ends a playback as if it had reached its end, announcing `finished`; does nothing for one already over.
  void finish(ChannelId channel);

private:
  struct Playback {
    double volume = 0;
    bool playing = false;
  };
  std::vector<Call> calls_;
  std::map<ChannelId, Playback> playbacks_;
  ChannelId nextId_ = 1;
  int refuseNext_ = 0;
  std::size_t channelLimit_ = 0;
};

} // namespace engine

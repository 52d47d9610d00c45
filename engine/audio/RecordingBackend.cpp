/*
 * Plays nothing: play, setVolume and stop append to a log, while a map from id to playback tracks
 * what would be sounding. Ending a playback only clears its flag, so its entry stays and later
 * queries by id still work. Only finish emits the signal, and it is not logged.
 */
#include "engine/audio/RecordingBackend.h"

#include "engine/audio/Sound.h"
#include "engine/core/Trace.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

std::optional<ChannelId> RecordingBackend::play(const std::shared_ptr<Sound>& sound, double startMs, int loops,
                                                double volume) {
  Call call{Kind::Play, sound ? sound->name() : std::string(), startMs, loops, volume, std::nullopt};
  const bool refused = !sound || refuseNext_ > 0 || (channelLimit_ > 0 && playingCount() >= channelLimit_);
  // A scripted refusal is used up even when a null sound or the channel limit refuses this call
  // anyway.
  if (refuseNext_ > 0)
    --refuseNext_;
  if (!refused) {
    call.channel = nextId_++;
    // The log keeps the volume as passed, the playback a clamped one: 1.5 is logged as 1.5 but
    // held as 1.
    playbacks_[*call.channel] = {std::clamp(volume, 0.0, 1.0), true};
  }
  calls_.push_back(call);
  return call.channel;
}

void RecordingBackend::setVolume(ChannelId channel, double volume) {
  calls_.push_back({Kind::SetVolume, {}, 0, 0, volume, channel});
  const auto found = playbacks_.find(channel);
  // An ended playback keeps its last volume, though the call is still logged.
  if (found != playbacks_.end() && found->second.playing)
    found->second.volume = std::clamp(volume, 0.0, 1.0);
}

void RecordingBackend::stop(ChannelId channel) {
  calls_.push_back({Kind::Stop, {}, 0, 0, 0, channel});
  const auto found = playbacks_.find(channel);
  if (found != playbacks_.end())
    found->second.playing = false;
}

bool RecordingBackend::isPlaying(ChannelId channel) const {
  const auto found = playbacks_.find(channel);
  return found != playbacks_.end() && found->second.playing;
}

double RecordingBackend::volume(ChannelId channel) const {
  return playbacks_.at(channel).volume;
}

std::size_t RecordingBackend::playingCount() const {
  return static_cast<std::size_t>(
      std::count_if(playbacks_.begin(), playbacks_.end(), [](const auto& p) { return p.second.playing; }));
}

void RecordingBackend::finish(ChannelId channel) {
  const auto found = playbacks_.find(channel);
  if (found == playbacks_.end() || !found->second.playing)
    return;
  // Cleared before the signal, so listeners see the playback as over and a nested finish for it
  // returns early.
  found->second.playing = false;
  runGuarded([&] { finished.emit(channel); });
}

} // namespace engine

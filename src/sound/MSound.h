#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/MainLoop.h"
#include "sound/IPlayable.h"

#include <memory>
#include <optional>

namespace engine {
class Sound;
}

// One sound with its repeat count, target volume and fades. Only the playback started last is remembered: an
// earlier one still sounding runs on to its end, out of reach.
class MSound : public IPlayable {
public:
  // The volume is kept rounded to hundredths, as target and as current volume.
  MSound(engine::AudioBackend& audio, std::shared_ptr<engine::Sound> sound, int loops = 0, double volume = 1,
         engine::MainLoop& loop = engine::MainLoop::current());

  void play() override;
  // Restarts the sound from its beginning at volume 0 and raises it to the target, 0.05 every 40 ms.
  void fadeIn() override;
  // Lowers the current volume to 0, 0.05 every 40 ms, then stops; at volume 0 it does nothing at all.
  void fadeOut() override;
  void stop() override;

  double volume() const { return _volume; }
  double currentVolume() const { return _transform; }
  std::optional<engine::ChannelId> lastChannel() const { return _lastchannel; }

private:
  void startPlayback();
  void applyVolume();

  engine::AudioBackend& _audio;
  std::shared_ptr<engine::Sound> _sound;
  std::optional<engine::ChannelId> _lastchannel;
  double _starttime = 0;
  int _loops;
  engine::Timer _timer;
  double _volume;
  double _transform;
};

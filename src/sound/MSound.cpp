/*
 * Plays one sound and ramps its volume with a timer. play, fadeIn, fadeOut and stop each reset
 * that timer first, so a new request ends a fade in progress.
 */
#include "sound/MSound.h"

#include <cmath>

namespace {

constexpr double kFadeStep = 0.05;
constexpr double kFadeTickMs = 40;
// More than a fade at normal volumes needs: from 0 to 1 takes about 20 ticks, or 800 ms.
constexpr int kFadeTicks = 100;

} // namespace

MSound::MSound(engine::AudioBackend& audio, std::shared_ptr<engine::Sound> sound, int loops, double volume,
               engine::MainLoop& loop)
    : _audio(audio), _sound(std::move(sound)), _loops(loops), _timer(kFadeTickMs, kFadeTicks, loop),
      _volume(std::round(volume * 100) / 100), _transform(_volume) {}

void MSound::startPlayback() {
  _lastchannel = _audio.play(_sound, _starttime, _loops, _transform);
}

void MSound::applyVolume() {
  if (_lastchannel)
    _audio.setVolume(*_lastchannel, _transform);
}

void MSound::play() {
  _timer.reset();
  _transform = _volume;
  startPlayback();
}

void MSound::fadeIn() {
  _timer.reset();
  _transform = 0;
  // The old playback is stopped first, since startPlayback overwrites its channel id and it would
  // then be out of reach.
  if (_lastchannel)
    _audio.stop(*_lastchannel);
  startPlayback();
  _timer.onTimer = [this] {
    _transform += kFadeStep;
    if (_transform >= _volume) {
      _transform = _volume;
      _timer.stop();
    }
    applyVolume();
  };
  _timer.start();
}

void MSound::fadeOut() {
  _timer.reset();
  if (_transform == 0)
    return;
  _timer.onTimer = [this] {
    _transform -= kFadeStep;
    if (_transform <= 0) {
      _transform = 0;
      stop();
    }
    applyVolume();
  };
  _timer.start();
}

void MSound::stop() {
  _timer.reset();
  if (_lastchannel)
    _audio.stop(*_lastchannel);
}

/*
 * play, stop and setMute reach the one music instance and do nothing without it; _lastsound lets
 * an unmuted channel resume the latest track.
 */
#include "sound/MBG.h"

std::unique_ptr<MBG> MBG::_instance;

void MBG::init() {
  _instance = std::make_unique<MBG>();
}

void MBG::dispose() {
  _instance.reset();
}

void MBG::play(std::shared_ptr<IPlayable> sound) {
  if (_instance)
    _instance->request(std::move(sound));
}

void MBG::stop() {
  if (_instance && _instance->_lastsound)
    _instance->_lastsound->fadeOut();
}

void MBG::setMute(bool value) {
  if (!_instance)
    return;
  _instance->_muted = value;
  if (!_instance->_lastsound)
    return;
  if (value)
    _instance->_lastsound->stop();
  else
    _instance->_lastsound->fadeIn();
}

void MBG::startSound(IPlayable& sound) {
  // If the same track is requested again, its fadeIn comes last and cancels this fade-out.
  if (_lastsound)
    _lastsound->fadeOut();
  sound.fadeIn();
}

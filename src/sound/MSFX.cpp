/*
 * Plays sounds through one shared instance and remembers the latest.
 */
#include "sound/MSFX.h"

std::unique_ptr<MSFX> MSFX::_instance;

void MSFX::init() {
  _instance = std::make_unique<MSFX>();
}

void MSFX::dispose() {
  _instance.reset();
}

void MSFX::play(std::shared_ptr<IPlayable> sound) {
  if (_instance)
    _instance->request(std::move(sound));
}

void MSFX::request(std::shared_ptr<IPlayable> sound) {
  if (!_muted)
    startSound(*sound);
  // Stored after startSound, which in MBG still needs the previous sound to fade it out.
  _lastsound = std::move(sound);
}

void MSFX::startSound(IPlayable& sound) {
  sound.play();
}

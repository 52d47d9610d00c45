#pragma once

#include "sound/IPlayable.h"

#include <memory>

// The effects channel, one instance made by init(). A muted channel only remembers what it is asked to play.
// Its static operations do nothing before init().
class MSFX {
public:
  virtual ~MSFX() = default;

  // Makes the instance afresh, unmuted and with no last sound.
  static void init();
  static void play(std::shared_ptr<IPlayable> sound);
  // Drops the instance and the sound it holds; its operations do nothing again until the next init().
  static void dispose();

protected:
  // Mutes or plays, then remembers the sound as the last one.
  void request(std::shared_ptr<IPlayable> sound);
  // What the channel does to start a sound.
  virtual void startSound(IPlayable& sound);

  std::shared_ptr<IPlayable> _lastsound;
  bool _muted = false;

private:
  static std::unique_ptr<MSFX> _instance;
};

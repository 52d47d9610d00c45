#pragma once

#include "sound/MSFX.h"

// The music channel, with its own instance, muted flag and last sound: starting a track fades the last one out
// while the new one fades in.
class MBG : public MSFX {
public:
  static void init();
  static void dispose();
  static void play(std::shared_ptr<IPlayable> sound);
  // Fades the last track out.
  static void stop();
  // Muting silences the last track at once; unmuting, also of an unmuted channel, starts it again from its
  // beginning with a fade-in.
  static void setMute(bool value);

protected:
  void startSound(IPlayable& sound) override;

private:
  static std::unique_ptr<MBG> _instance;
};

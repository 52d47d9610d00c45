#pragma once

#include "model/GameVars.h"

#include <functional>
#include <string>

// The tutorial steps taken outside the lab's own tutorials: by the map, the intro and the lab's creature select.
// Each changes the flags only when its step is due; those that save do it at once, the others reach storage with
// the next full save.
class TutorialSteps {
public:
  // The challenges open at this creature level, PvP's tip at that one.
  static constexpr int challengeLevel = 6;
  static constexpr int pvpLevel = 5;

  explicit TutorialSteps(TutorialFlags& flags) : flags_(flags) {}

  // Leaving the map while its lab tip is up ends the map's step and starts the lab's second tutorial.
  void onMapLeft();
  // The rating prompt is offered once: the flag is saved before it shows.
  void onRatingAsked(const std::function<void()>& save);
  // True once, on the map, when the creature has reached PvP's level.
  bool pvpTipDue(int level);
  // True once, on the map, when the creature has reached the challenges' level: they unlock.
  bool challengesUnlock(int level);
  // The intro's comic has been seen.
  void onIntroSeen();
  // True the first time the creature select shows "rat" or "turtle", saved at once so the badge shows once.
  bool firstSight(const std::string& who, const std::function<void()>& save);

private:
  TutorialFlags& flags_;
};

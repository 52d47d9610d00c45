/*
 * Moves the tutorial flags forward as their steps happen. The flags are held by reference, so the
 * owner sees each change at once, while storage is reached only through the callback two methods
 * take.
 */
#include "model/TutorialSteps.h"

#include <stdexcept>

void TutorialSteps::onMapLeft() {
  if (flags_.map_2 == 0) {
    flags_.map_2 = -1;
    flags_.lab_mutate = 0;
  }
}

void TutorialSteps::onRatingAsked(const std::function<void()>& save) {
  flags_.rate = true;
  save();
}

// Level 4 returns false and leaves the flag unset, so a later call can still succeed.
bool TutorialSteps::pvpTipDue(int level) {
  if (flags_.pvp || level < pvpLevel)
    return false;
  flags_.pvp = true;
  return true;
}

bool TutorialSteps::challengesUnlock(int level) {
  if (flags_.challenges || level < challengeLevel)
    return false;
  flags_.challenges = true;
  return true;
}

void TutorialSteps::onIntroSeen() {
  flags_.comix = true;
}

bool TutorialSteps::firstSight(const std::string& who, const std::function<void()>& save) {
  bool TutorialFlags::*flag = nullptr;
  if (who == "rat")
    flag = &TutorialFlags::newrat;
  else if (who == "turtle")
    flag = &TutorialFlags::newturtle;
  else
    throw std::invalid_argument("no new-creature badge for " + who);
  if (flags_.*flag)
    return false;
  flags_.*flag = true;
  save();
  return true;
}

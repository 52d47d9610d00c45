#pragma once

#include <string>

// One floating text over a creature or at a preset position (`addTextOnCreature`): an amount, or a text when
// `customText` is set. Defaults are the display's own.
struct FloatingText {
  int amount = 0;
  bool isCrit = false;
  std::string customText;
  double customDelay = 0;
  std::string customColor = "white";
  int customSize = 60;
  double additionalY = 85;
  std::string customPosition;
  std::string customAnimation;
  double customBonusTime = 0.5;
};

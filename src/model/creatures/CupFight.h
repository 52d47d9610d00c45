#pragma once

#include "model/creatures/Reward.h"

#include <string>

// One fight of a cup; its id is also the id of the fight's enemy record. `completed` means won in the current
// run through the cup.
struct CupFight {
  std::string id;
  bool completed = false;
  Reward reward;
};

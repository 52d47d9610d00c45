#pragma once

#include "model/creatures/Creature.h"
#include "model/creatures/CreatureStats.h"

#include <cstdint>

// One side's creature object (its action table) and the stats it fights with, fixed for the fight.
struct Fighter {
  Creature* creature = nullptr;
  double crit = 0;
  double attack = 0;
  double defence = 1;
  double heal = 0;
  double evasion = 0;
  std::int32_t life = 0; // the maximum life
  std::int32_t level = 1;
};

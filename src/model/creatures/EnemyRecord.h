#pragma once

#include "model/creatures/CreatureStats.h"
#include "model/creatures/EnemyLogic.h"
#include "model/creatures/LookPart.h"

#include <cstdint>
#include <string>
#include <vector>

// One enemy: the continent creature that carries and draws it, the text key of its name, its level, whether
// it makes the fight's first move, its ten-part look, its move logic and its stats. Roster records are shared
// and read-only; a fight copies `logic` before it marks anything.
struct EnemyRecord {
  std::string id;
  std::string creature;
  std::string name;
  std::int32_t level = 0;
  bool goesFirst = false;
  std::vector<LookPart> look;
  EnemyLogic logic;
  CreatureStats stats;
};

#pragma once

#include "model/creatures/CupFight.h"

#include <string>
#include <vector>

// One cup of a continent with its five fights in order. `completed` stays true once all five were won;
// `started` marks a replay of a completed cup under way. The completed fights are always a prefix.
struct CupLevel {
  std::string id;
  bool locked = true;
  bool completed = false;
  bool started = false;
  std::vector<CupFight> enemies;
};

#pragma once

#include "model/GameVars.h"

#include <functional>

enum class FightEntryOutcome { Charged, NoEnergy };

// The entry charge of a cup or a rank fight: the energy it takes, saved at once so that a player who quits
// during the switch to the battle has paid.
class FightEntry {
public:
  static constexpr int energyCost = 15;

  // Takes the fight's energy and saves once; with too little energy left it changes and saves nothing.
  static FightEntryOutcome charge(GameVars& vars, const std::function<void()>& save);
};

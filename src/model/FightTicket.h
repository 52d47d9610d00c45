#pragma once

#include "model/creatures/EnemyRecord.h"
#include "model/creatures/Reward.h"

#include <optional>
#include <string>

// The fight the player chose, left for the battle scene by the map, the mod lab, the intro or the PvP link; the
// battle only reads it.
struct FightTicket {
  bool tutorial = false;
  bool pvp = false;
  bool friendly = false;
  std::string challenge;  // "rankup", "mod" or empty
  std::string tournament; // a cup id, a rank-ladder position or "mod"; empty for tutorial and PvP tickets
  // The roster's row for a cup fight, a generated copy for a challenge; none for tutorial and PvP tickets.
  std::optional<EnemyRecord> enemy;
  Reward reward;
};

#pragma once

#include "model/creatures/EnemyRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The roster of the game's 121 scripted enemies: the tutorial's, then each continent's four cups of five
// fights, and the challenge enemies generated from its rows.
class EnemyCreatures {
public:
  EnemyCreatures();

  // The stored record with that id (the record itself, never a copy), or null.
  const EnemyRecord* returnCreatureById(const std::string& id) const;
  // A challenge enemy made from the row `id`: its id, creature, name and look, with the given level, stats
  // from the level and the factor `randomNumber`, the first move, and moves drawn from the player's own
  // skills. It shares nothing with the row. Null when no row has that id.
  std::optional<EnemyRecord> returnGeneratedCreature(const std::string& id, std::int32_t level,
                                                     double randomNumber) const;

  // The roster's records, parsed once per run and shared by every EnemyCreatures.
  const std::vector<EnemyRecord>& enemyCreaturesList;
};

/*
 * Looks up scripted enemies in the shared roster and derives challenge enemies from them.
 * returnGeneratedCreature finds its row through returnCreatureById, then copies it and overwrites
 * all but the id, creature, name and look, which leaves the roster unaltered.
 */
#include "model/creatures/EnemyCreatures.h"

#include "model/creatures/EnemyRoster.h"

#include <algorithm>
#include <cmath>

EnemyCreatures::EnemyCreatures() : enemyCreaturesList(enemyRoster()) {}

const EnemyRecord* EnemyCreatures::returnCreatureById(const std::string& id) const {
  for (const EnemyRecord& record : enemyCreaturesList)
    if (record.id == id)
      return &record;
  return nullptr;
}

std::optional<EnemyRecord> EnemyCreatures::returnGeneratedCreature(const std::string& id, std::int32_t level,
                                                                   double randomNumber) const {
  const EnemyRecord* row = returnCreatureById(id);
  if (!row)
    return std::nullopt;
  EnemyRecord copy = *row;
  copy.goesFirst = true;
  copy.level = level;
  // r × L comes first in both products: the order decides where the floor lands.
  const double L = level;
  const double rL = randomNumber * L;
  // Level 10 with a factor of 0.5 gives rL = 5, so crit is 0.07, attack 50 + 17 = 67, heal 50 + 15
  // = 65 and life 400 + 100 = 500. The crit cap takes hold from level 48, where 0.336 becomes
  // 0.33.
  copy.stats = CreatureStats{.crit = std::min(std::floor(7 * L) / 1000, 0.33),
                             .attack = 5 * L + std::floor(rL * 3.5),
                             .defence = 0.9,
                             .heal = 5 * L + std::floor(rL * 3),
                             .evasion = 0.2,
                             .life = 4 * L * L + std::floor(randomNumber * 200)};
  copy.logic = EnemyLogic{.moves = {"opponent"},
                          .exactTurnMoves = {},
                          .healthRelatedMoves = {{60, "lvl3_buffhealheal", false}, {15, "ai_teethheal_1", false}}};
  return copy;
}

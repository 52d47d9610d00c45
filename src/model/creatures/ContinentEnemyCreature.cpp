/*
 * Refits one reusable enemy object for a fight by overwriting its look frames and stats in place.
 */
#include "model/creatures/ContinentEnemyCreature.h"

#include "model/creatures/Int32.h"

#include <algorithm>

ContinentEnemyCreature::ContinentEnemyCreature(engine::Random& random, std::string name)
    : Creature(random, std::move(name)), look(startingLook()) {}

void ContinentEnemyCreature::setupLook(const std::vector<LookPart>& looktmp) {
  // The shorter list sets the limit, so parts without a counterpart keep their previous frame.
  for (std::size_t i = 0; i < std::min(looktmp.size(), look.size()); ++i)
    look[i].frame = looktmp[i].frame;
  // Runs after the loop so that entries 4 and 5 override the input's; look must hold at least six
  // parts.
  look[4].frame = look[0].frame;
  look[5].frame = look[1].frame;
}

void ContinentEnemyCreature::setupStats(const EnemyRecord& _setupO) {
  life = toInt32(_setupO.stats.life);
  crit = _setupO.stats.crit;
  attack = _setupO.stats.attack;
  defence = _setupO.stats.defence;
  heal = _setupO.stats.heal;
  evasion = _setupO.stats.evasion;
  level = _setupO.level;
}

#pragma once

#include "model/creatures/Creature.h"
#include "model/creatures/EnemyRecord.h"
#include "model/creatures/LookPart.h"

#include <cstdint>
#include <string>
#include <vector>

// The creature object that carries and draws every enemy of one continent, one fight after another: each
// fight copies its enemy record's stats, level and look into it. The six continent classes differ only in the
// name of their registry row, library and archive.
class ContinentEnemyCreature : public Creature {
public:
  // Copies the frames by position (names and darkening marks stay); the far limbs then take the near ones'.
  void setupLook(const std::vector<LookPart>& looktmp);
  // Copies the record's six stats and its level, a level of -1 included.
  void setupStats(const EnemyRecord& _setupO);

  std::int32_t life = 300;
  std::int32_t level = 1;
  double crit = 0.1;
  double attack = 10;
  double defence = 0.9;
  double heal = 10;
  double evasion = 0.1;
  std::vector<LookPart> look;

protected:
  ContinentEnemyCreature(engine::Random& random, std::string name);
};

#pragma once

#include "model/creatures/ContinentEnemyCreature.h"

// Every enemy of the asia cups: registry row, library and asset-store name "asia_enemies".
class AsiaEnemyCreature : public ContinentEnemyCreature {
public:
  explicit AsiaEnemyCreature(engine::Random& random) : ContinentEnemyCreature(random, "asia_enemies") {}
};

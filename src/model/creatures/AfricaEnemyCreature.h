#pragma once

#include "model/creatures/ContinentEnemyCreature.h"

// Every enemy of the africa cups: registry row, library and asset-store name "africa_enemies".
class AfricaEnemyCreature : public ContinentEnemyCreature {
public:
  explicit AfricaEnemyCreature(engine::Random& random) : ContinentEnemyCreature(random, "africa_enemies") {}
};

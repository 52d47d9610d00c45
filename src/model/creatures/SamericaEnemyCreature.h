#pragma once

#include "model/creatures/ContinentEnemyCreature.h"

// Every enemy of the samerica cups: registry row, library and asset-store name "samerica_enemies".
class SamericaEnemyCreature : public ContinentEnemyCreature {
public:
  explicit SamericaEnemyCreature(engine::Random& random) : ContinentEnemyCreature(random, "samerica_enemies") {}
};

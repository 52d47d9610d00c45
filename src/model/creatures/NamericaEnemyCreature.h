#pragma once

#include "model/creatures/ContinentEnemyCreature.h"

// Every enemy of the namerica cups: registry row, library and asset-store name "namerica_enemies".
class NamericaEnemyCreature : public ContinentEnemyCreature {
public:
  explicit NamericaEnemyCreature(engine::Random& random) : ContinentEnemyCreature(random, "namerica_enemies") {}
};

#pragma once

#include "model/creatures/ContinentEnemyCreature.h"

// Every enemy of the ocean cups: registry row, library and asset-store name "ocean_enemies".
class OceanEnemyCreature : public ContinentEnemyCreature {
public:
  explicit OceanEnemyCreature(engine::Random& random) : ContinentEnemyCreature(random, "ocean_enemies") {}
};

#pragma once

#include "model/creatures/ContinentEnemyCreature.h"

// Every enemy of the europe cups: registry row, library and asset-store name "europe_enemies".
class EuropeEnemyCreature : public ContinentEnemyCreature {
public:
  explicit EuropeEnemyCreature(engine::Random& random) : ContinentEnemyCreature(random, "europe_enemies") {}
};

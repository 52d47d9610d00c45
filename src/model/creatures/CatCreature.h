#pragma once

#include "model/creatures/PlayableCreature.h"

// The playable cat, creature id "cat" (archive "assets/cat.zip").
class CatCreature : public PlayableCreature {
public:
  explicit CatCreature(engine::Random& random);
};

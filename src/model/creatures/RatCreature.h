#pragma once

#include "model/creatures/PlayableCreature.h"

// The playable rat, creature id "rat" (archive "assets/rat.zip").
class RatCreature : public PlayableCreature {
public:
  explicit RatCreature(engine::Random& random);
};

#pragma once

#include "model/creatures/PlayableCreature.h"

// The playable dog, creature id "dog" (archive "assets/dog.zip").
class DogCreature : public PlayableCreature {
public:
  explicit DogCreature(engine::Random& random);
};

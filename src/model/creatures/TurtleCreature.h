#pragma once

#include "model/creatures/PlayableCreature.h"

// The playable turtle, creature id "turtle" (archive "assets/turtle.zip").
class TurtleCreature : public PlayableCreature {
public:
  explicit TurtleCreature(engine::Random& random);
};

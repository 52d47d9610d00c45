#pragma once

#include <memory>

#include "texts/Text.h"

// The root object that owns every shared service. Grows with the shell; members are added as the game's
// parts need them.
class Game {
public:
  Game();
  ~Game();

  static Game* inst;

  // The active text table; replaced whole on a change of language.
  std::unique_ptr<Text> _txt;
};

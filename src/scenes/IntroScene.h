#pragma once

#include "scenes/PlaceholderScene.h"

namespace scenes {

class IntroScene : public PlaceholderScene {
public:
  IntroScene() : PlaceholderScene("Intro", "intro") {}
};

} // namespace scenes

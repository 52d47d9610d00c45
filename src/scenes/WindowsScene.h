#pragma once

#include "game/Game.h"
#include "scenes/PlaceholderScene.h"

namespace scenes {

class WindowsScene : public PlaceholderScene {
public:
  // Once a lab has been shown, a change of language renames the creatures.
  WindowsScene() : PlaceholderScene("Laboratory", "windows") { Game::inst->nowPlaying = true; }
};

} // namespace scenes

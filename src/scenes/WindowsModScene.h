#pragma once

#include "game/Game.h"
#include "scenes/PlaceholderScene.h"

namespace scenes {

class WindowsModScene : public PlaceholderScene {
public:
  // Once a lab has been shown, a change of language renames the creatures.
  WindowsModScene() : PlaceholderScene("Mod laboratory", "windows") { Game::inst->nowPlaying = true; }
};

} // namespace scenes

#pragma once

#include "scenes/PlaceholderScene.h"

namespace scenes {

class BattleScene : public PlaceholderScene {
public:
  BattleScene() : PlaceholderScene("Battle", "menu_ingame") {}
};

} // namespace scenes

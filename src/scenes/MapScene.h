#pragma once

#include "scenes/PlaceholderScene.h"

namespace scenes {

class MapScene : public PlaceholderScene {
public:
  MapScene() : PlaceholderScene("World map", "map") {}
};

} // namespace scenes

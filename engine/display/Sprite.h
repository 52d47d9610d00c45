#pragma once

#include "engine/display/DisplayObjectContainer.h"

namespace engine {

// The container the game builds on. A clip rectangle (in its own space, drawn as its axis-aligned box on
// screen) cuts what it draws and where it can be touched.
class Sprite : public DisplayObjectContainer {
public:
  using DisplayObjectContainer::setClipRect;

  DisplayObject* hitTest(Point local) override;
  Rectangle getBounds(const DisplayObject* targetSpace) const override;
};

} // namespace engine

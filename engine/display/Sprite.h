#pragma once

#include "engine/display/DisplayObjectContainer.h"

#include <optional>

namespace engine {

// The container the game builds on. A clip rectangle (in its own space, drawn as its axis-aligned box on
// screen) cuts what it draws and where it can be touched.
class Sprite : public DisplayObjectContainer {
public:
  const std::optional<Rectangle>& clipRect() const override { return clipRect_; }
  void setClipRect(std::optional<Rectangle> rect) { clipRect_ = rect; }

  DisplayObject* hitTest(Point local) override;
  Rectangle getBounds(const DisplayObject* targetSpace) const override;

private:
  std::optional<Rectangle> clipRect_;
};

} // namespace engine

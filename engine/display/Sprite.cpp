/*
 * Narrows a container's hit test and bounds to its clip rectangle, when it has one; without it
 * both answers are the container's own.
 */
#include "engine/display/Sprite.h"

namespace engine {

DisplayObject* Sprite::hitTest(Point local) {
  if (clipRect() && !engine::contains(*clipRect(), local))
    return nullptr;
  return DisplayObjectContainer::hitTest(local);
}

Rectangle Sprite::getBounds(const DisplayObject* targetSpace) const {
  const Rectangle content = DisplayObjectContainer::getBounds(targetSpace);
  if (!clipRect())
    return content;
  const Rectangle clip = transformedBounds(transformationMatrixTo(targetSpace), *clipRect());
  const double left = std::max(content.x, clip.x), top = std::max(content.y, clip.y);
  const double right = std::min(content.x + content.width, clip.x + clip.width);
  const double bottom = std::min(content.y + content.height, clip.y + clip.height);
  // Where content and clip do not meet, the size is held at zero instead of going negative.
  return {left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
}

} // namespace engine

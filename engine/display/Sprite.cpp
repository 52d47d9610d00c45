#include "engine/display/Sprite.h"

namespace engine {

void Sprite::setClipRect(std::optional<Rectangle> rect) {
  clipRect_ = rect;
  contentChanged();
}

DisplayObject* Sprite::hitTest(Point local) {
  if (clipRect_ && !engine::contains(*clipRect_, local))
    return nullptr;
  return DisplayObjectContainer::hitTest(local);
}

Rectangle Sprite::getBounds(const DisplayObject* targetSpace) const {
  const Rectangle content = DisplayObjectContainer::getBounds(targetSpace);
  if (!clipRect_)
    return content;
  const Rectangle clip = transformedBounds(transformationMatrixTo(targetSpace), *clipRect_);
  const double left = std::max(content.x, clip.x), top = std::max(content.y, clip.y);
  const double right = std::min(content.x + content.width, clip.x + clip.width);
  const double bottom = std::min(content.y + content.height, clip.y + clip.height);
  return {left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
}

} // namespace engine

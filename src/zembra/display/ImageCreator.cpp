/*
 * Gives every call a fresh image over the one shared texture, set up from the stored origin.
 */
#include "zembra/display/ImageCreator.h"

#include "engine/display/Image.h"

namespace zembra {

std::shared_ptr<engine::DisplayObject> ImageCreator::create(Library&) {
  auto image = std::make_shared<engine::Image>(texture);
  image->setPivotX(originX);
  image->setPivotY(originY);
  image->setName(symbol);
  return image;
}

} // namespace zembra

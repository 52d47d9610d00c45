/*
 * Converts a touch's global coordinates into an object's own space, and walks up from its target
 * to see whether an object contains it.
 */
#include "engine/display/Touch.h"

#include "engine/display/DisplayObjectContainer.h"

namespace engine {

Point Touch::location(const DisplayObject& space) const {
  return space.globalToLocal({globalX, globalY});
}

Point Touch::previousLocation(const DisplayObject& space) const {
  return space.globalToLocal({previousGlobalX, previousGlobalY});
}

Point Touch::movement(const DisplayObject& space) const {
  const Point now = location(space), before = previousLocation(space);
  return {now.x - before.x, now.y - before.y};
}

bool Touch::isTouching(const DisplayObject& object) const {
  // A target that no longer exists locks to null, so the loop is skipped and the answer is false.
  const auto t = target.lock();
  for (const DisplayObject* o = t.get(); o; o = o->parent())
    if (o == &object)
      return true;
  return false;
}

} // namespace engine

/*
 * Filters the event's touches by phase, id and target, in list order; the yes-or-no test is the
 * single lookup with no filter.
 */
#include "engine/display/TouchEvent.h"

namespace engine {

std::vector<Touch> TouchEvent::getTouches(const DisplayObject& object, std::optional<TouchPhase> phase) const {
  std::vector<Touch> found;
  for (const Touch& t : touches_)
    if ((!phase || t.phase == *phase) && t.isTouching(object))
      found.push_back(t);
  return found;
}

// Any negative id matches every touch; when several touches qualify, the first in the list wins.
std::optional<Touch> TouchEvent::getTouch(const DisplayObject& object, std::optional<TouchPhase> phase, int id) const {
  for (const Touch& t : touches_)
    if ((!phase || t.phase == *phase) && (id < 0 || t.id == id) && t.isTouching(object))
      return t;
  return std::nullopt;
}

bool TouchEvent::interactsWith(const DisplayObject& object) const {
  return getTouch(object).has_value();
}

} // namespace engine

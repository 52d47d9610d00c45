#pragma once

#include "engine/display/Geometry.h"

#include <memory>

namespace engine {

class DisplayObject;

enum class TouchPhase { Hover, Began, Moved, Stationary, Ended };

// One finger or the mouse. The target is the object hit when the touch began (or, for hover, the object under
// the pointer); a touch that moves off it keeps it.
struct Touch {
  int id = 0;
  TouchPhase phase = TouchPhase::Hover;
  double globalX = 0;
  double globalY = 0;
  double previousGlobalX = 0;
  double previousGlobalY = 0;
  int tapCount = 0;
  double timestamp = 0;
  std::weak_ptr<DisplayObject> target;

  Point location(const DisplayObject& space) const;
  Point previousLocation(const DisplayObject& space) const;
  Point movement(const DisplayObject& space) const;
  bool isTouching(const DisplayObject& object) const;
};

} // namespace engine

#pragma once

#include "engine/display/Event.h"

namespace engine {

// A turn of the mouse wheel with the pointer over a point of the stage: sent to the object under the pointer,
// bubbling. `steps` counts notches, positive away from the user; a touchpad gives fractions.
class WheelEvent : public Event {
public:
  WheelEvent(double globalX, double globalY, double steps)
      : Event(WHEEL, true), globalX_(globalX), globalY_(globalY), steps_(steps) {}

  double globalX() const { return globalX_; }
  double globalY() const { return globalY_; }
  double steps() const { return steps_; }

private:
  double globalX_;
  double globalY_;
  double steps_;
};

} // namespace engine

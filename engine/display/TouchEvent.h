#pragma once

#include "engine/display/Event.h"
#include "engine/display/Touch.h"

#include <optional>
#include <vector>

namespace engine {

// One event carries every touch that exists at that moment; the changed ones have their new phase, the others
// are Stationary. A pinch therefore arrives as one event with two Moved touches.
class TouchEvent : public Event {
public:
  explicit TouchEvent(std::vector<Touch> touches) : Event(TOUCH, true), touches_(std::move(touches)) {}

  const std::vector<Touch>& touches() const { return touches_; }
  // Touches whose target is `object` or lies inside it, optionally of one phase.
  std::vector<Touch> getTouches(const DisplayObject& object, std::optional<TouchPhase> phase = std::nullopt) const;
  std::optional<Touch> getTouch(const DisplayObject& object, std::optional<TouchPhase> phase = std::nullopt,
                                int id = -1) const;
  bool interactsWith(const DisplayObject& object) const;

private:
  std::vector<Touch> touches_;
};

} // namespace engine

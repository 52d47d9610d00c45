#include "ui/PressPattern.h"

#include "engine/display/Stage.h"
#include "engine/display/TouchEvent.h"
#include "zembra/display/Movie.h"

namespace {

// The deepest shown touchable object at the touch's point.
std::shared_ptr<engine::DisplayObject> touchedAt(engine::DisplayObject& button, const engine::Touch& touch) {
  engine::Stage* stage = button.stage();
  engine::DisplayObject* hit = stage ? stage->hitTest({touch.globalX, touch.globalY}) : nullptr;
  return hit ? hit->shared_from_this() : nullptr;
}

} // namespace

bool pressCompleted(engine::Event& event, engine::DisplayObject& button, const std::function<void(bool tap)>& showTap) {
  auto* touches = dynamic_cast<engine::TouchEvent*>(&event);
  if (!touches)
    return false;
  const auto show = [&](bool tap) {
    if (showTap)
      showTap(tap);
  };
  const auto touch = touches->getTouch(button);
  if (!touch) {
    show(false);
    return false;
  }
  switch (touch->phase) {
  case engine::TouchPhase::Hover:
    show(true);
    return false;
  case engine::TouchPhase::Began:
    // The press and the release are both hit-tested with the tap look shown: the tap frame is made of other
    // pictures than the default one, and a mouse shows it by hovering before every press.
    show(true);
    m_TouchTarget = touchedAt(button, *touch);
    return false;
  case engine::TouchPhase::Ended: {
    const auto pressed = m_TouchTarget.lock();
    const bool same = pressed && touchedAt(button, *touch) == pressed;
    show(false);
    return same;
  }
  default:
    return false;
  }
}

bool releasedOn(engine::Event& event, engine::DisplayObject& object) {
  auto* touches = dynamic_cast<engine::TouchEvent*>(&event);
  return touches && touches->getTouch(object, engine::TouchPhase::Ended).has_value();
}

void showButtonFrame(zembra::Movie& movie, bool tap) {
  movie.goTo(tap ? "tap" : "default").stop();
}

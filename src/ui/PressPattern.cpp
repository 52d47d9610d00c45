#include "ui/PressPattern.h"

#include "engine/display/Stage.h"
#include "engine/display/TouchEvent.h"
#include "zembra/display/Movie.h"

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
    m_TouchTarget = touch->target;
    show(true);
    return false;
  case engine::TouchPhase::Ended: {
    show(false);
    engine::Stage* stage = button.stage();
    const auto pressed = m_TouchTarget.lock();
    return stage && pressed && stage->hitTest({touch->globalX, touch->globalY}) == pressed.get();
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

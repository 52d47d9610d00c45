/*
 * Turns platform input and the passing of time into events for the objects on show. Touches and
 * hovers go through processTouches, which updates the shared list of current touches, finds
 * targets by hit test and then dispatches; a wheel step goes straight to the object it hits. The
 * clock moved by advanceTime stamps each touch and decides which presses count as repeated taps,
 * so it has to run for tap counts to come out right.
 */
#include "engine/display/Stage.h"

#include "engine/core/Trace.h"
#include "engine/display/TouchEvent.h"
#include "engine/display/WheelEvent.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr double kMultiTapTime = 0.3;
constexpr double kMultiTapDistance = 25;
} // namespace

Stage::Stage(double width, double height, std::uint32_t color) : width_(width), height_(height), color_(color) {}

void Stage::setStageSize(double width, double height) {
  width_ = width;
  height_ = height;
  contentChanged();
}

void Stage::setColor(std::uint32_t color) {
  if (color_ == color)
    return;
  color_ = color;
  contentChanged();
}

void Stage::setContentScale(double scale) {
  if (contentScale_ == scale)
    return;
  contentScale_ = scale;
  contentChanged();
}

void Stage::advanceTime(double seconds) {
  // The clock moves before the early return, because touch times and tap counts need it even when
  // nobody listens.
  elapsed_ += seconds;
  // Collecting the whole tree for a broadcast nobody hears would be most of an idle frame's work.
  if (enterFrameListeners() == 0)
    return;
  Event enterFrame(Event::ENTER_FRAME, false, seconds);
  runGuarded([&] { broadcastEvent(enterFrame); });
}

Touch* Stage::findTouch(int id) {
  for (Touch& t : touches_)
    if (t.id == id)
      return &t;
  return nullptr;
}

std::shared_ptr<DisplayObject> Stage::targetAt(double x, double y) {
  // The stage can be the hit itself, so it must be owned by a shared_ptr like its children.
  DisplayObject* hit = hitTest({x, y});
  return hit ? hit->shared_from_this() : nullptr;
}

// Each press is compared with the one before it, not with the first, and whatever its touch id.
// Presses on one spot at 1.0, 1.2 and 1.4 seconds count 1, 2, 3; one at 2.0 starts again at 1. A
// negative last time means no press yet.
int Stage::tapCountFor(double x, double y) {
  const bool repeated = lastTapTime_ >= 0 && elapsed_ - lastTapTime_ <= kMultiTapTime &&
                        std::hypot(x - lastTapPoint_.x, y - lastTapPoint_.y) <= kMultiTapDistance;
  lastTapCount_ = repeated ? lastTapCount_ + 1 : 1;
  lastTapTime_ = elapsed_;
  lastTapPoint_ = {x, y};
  return lastTapCount_;
}

void Stage::processTouches(std::span<const TouchInput> changes) {
  std::vector<int> changed;
  // Objects that the mouse hovered before this change and no longer does: they hear that it left.
  std::vector<std::weak_ptr<DisplayObject>> left;
  for (const TouchInput& in : changes) {
    Touch* touch = findTouch(in.id);
    if (in.phase == TouchPhase::Began) {
      // A press replaces the hover entry of the same id; a second Began for a touch already down
      // is ignored.
      if (touch && touch->phase == TouchPhase::Hover)
        std::erase_if(touches_, [&](const Touch& t) { return t.id == in.id; });
      else if (touch)
        continue;
      Touch fresh;
      fresh.id = in.id;
      fresh.phase = TouchPhase::Began;
      fresh.globalX = fresh.previousGlobalX = in.x;
      fresh.globalY = fresh.previousGlobalY = in.y;
      fresh.timestamp = elapsed_;
      fresh.tapCount = tapCountFor(in.x, in.y);
      fresh.target = targetAt(in.x, in.y);
      touches_.push_back(std::move(fresh));
    } else if (in.phase == TouchPhase::Hover) {
      if (touch && touch->phase != TouchPhase::Hover)
        continue;
      if (!touch) {
        touches_.push_back(Touch{in.id, TouchPhase::Hover, in.x, in.y, in.x, in.y, 0, 0, {}});
        touch = &touches_.back();
      }
      touch->previousGlobalX = touch->globalX;
      touch->previousGlobalY = touch->globalY;
      touch->globalX = in.x;
      touch->globalY = in.y;
      touch->timestamp = elapsed_;
      auto target = targetAt(in.x, in.y);
      auto old = touch->target.lock();
      if (old && old != target)
        left.push_back(old);
      touch->target = target;
    } else {
      // A move or end counts only for a touch that is down.
      if (!touch || touch->phase == TouchPhase::Hover)
        continue;
      touch->previousGlobalX = touch->globalX;
      touch->previousGlobalY = touch->globalY;
      touch->globalX = in.x;
      touch->globalY = in.y;
      touch->timestamp = elapsed_;
      touch->phase = in.phase == TouchPhase::Stationary ? TouchPhase::Stationary : in.phase;
    }
    changed.push_back(in.id);
  }
  if (changed.empty())
    return;
  // Touches not reported in this batch did not move, so the event shows them as Stationary; hovers
  // keep their phase.
  for (Touch& t : touches_)
    if (std::find(changed.begin(), changed.end(), t.id) == changed.end() && t.phase != TouchPhase::Hover)
      t.phase = TouchPhase::Stationary;

  // Strong references keep the targets alive while listeners run, and each target is listed once,
  // however many touches it has.
  std::vector<std::shared_ptr<DisplayObject>> targets;
  auto addTarget = [&](const std::shared_ptr<DisplayObject>& target) {
    if (target && std::find(targets.begin(), targets.end(), target) == targets.end())
      targets.push_back(target);
  };
  for (const auto& weak : left)
    addTarget(weak.lock());
  for (int id : changed)
    if (Touch* t = findTouch(id))
      addTarget(t->target.lock());

  // A listener may cause another call that changes the list, so every event is made from the same
  // copy.
  const std::vector<Touch> snapshot = touches_;
  for (const auto& target : targets) {
    TouchEvent event(snapshot);
    runGuarded([&] { target->dispatchEvent(event); });
  }
  // Ended touches go only after the dispatch, so that listeners still see them.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
}

void Stage::touchBegan(int id, double x, double y) {
  const TouchInput in{id, TouchPhase::Began, x, y};
  processTouches({&in, 1});
}

void Stage::touchMoved(int id, double x, double y) {
  const TouchInput in{id, TouchPhase::Moved, x, y};
  processTouches({&in, 1});
}

void Stage::touchEnded(int id, double x, double y) {
  const TouchInput in{id, TouchPhase::Ended, x, y};
  processTouches({&in, 1});
}

void Stage::hover(double x, double y) {
  const TouchInput in{0, TouchPhase::Hover, x, y};
  processTouches({&in, 1});
}

void Stage::wheel(double x, double y, double steps) {
  const auto target = targetAt(x, y);
  if (!target)
    return;
  WheelEvent event(x, y, steps);
  runGuarded([&] { target->dispatchEvent(event); });
}

DisplayObject* Stage::hitTest(Point local) {
  if (!visible() || !touchable())
    return nullptr;
  // The right and bottom edges are outside: on a stage 800 wide, x = 799.5 hits and 800 does not.
  if (local.x < 0 || local.y < 0 || local.x >= width_ || local.y >= height_)
    return nullptr;
  DisplayObject* hit = DisplayObjectContainer::hitTest(local);
  return hit ? hit : this;
}

Rectangle Stage::getBounds(const DisplayObject* targetSpace) const {
  return transformedBounds(transformationMatrixTo(targetSpace), {0, 0, width_, height_});
}

} // namespace engine

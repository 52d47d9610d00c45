/*
 * Turns finger and wheel input into poses of the map holder and eases the map back inside the
 * stage when the input ends. The mapview functions compute a new pose from numbers alone; TouchMap
 * reads its current pose, passes it through them and writes the result back. Touches and wheel
 * steps both finish in release, which refreshes scX, spends the fling in dx and dy, starts the
 * easing tween and asks the owner for dots. centerZoomOn glides with input detached, and addMove
 * attaches it again on arrival.
 */
#include "scenes/TouchMap.h"

#include "engine/anim/ClockScope.h"
#include "engine/display/TouchEvent.h"
#include "engine/display/WheelEvent.h"
#include "model/creatures/ContinentCoord.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace scenes {

namespace {

constexpr double stageW = 800;
constexpr double stageH = 600;
// The top bar covers the stage's first 50 units, so the map may leave that strip empty.
constexpr double topGap = 50;
// A release eases to its target in this many seconds.
constexpr double releaseTime = 0.3;
// A wheel zoom ends, and counts as a pinch's release, when no wheel step came for this long.
constexpr double wheelSettle = 0.3;

engine::Point midpoint(engine::Point a, engine::Point b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

double distance(engine::Point a, engine::Point b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

// The pivot lands exactly on x, y at any scale: with x 400, pivotX 100 and scale 1.5 the offset is
// 250, and 100 * 1.5 + 250 gives 400 again.
engine::Matrix MapPose::matrix() const {
  return {scale, 0, 0, scale, x - pivotX * scale, y - pivotY * scale};
}

namespace mapview {

// With scX 1.5 a finger movement of 10 shifts the map by 7.5.
MapPose panned(MapPose pose, engine::Point movement, double scX) {
  pose.x += movement.x * scX / 2;
  pose.y += movement.y * scX / 2;
  return pose;
}

// A zero component keeps the older value, so a fling of (0, -5) followed by a movement of (4, 0)
// at scX 1 becomes (10, -5).
engine::Point fling(engine::Point fling, engine::Point movement, double scX) {
  if (movement.x != 0)
    fling.x = movement.x * 2.5 * scX;
  if (movement.y != 0)
    fling.y = movement.y * 2.5 * scX;
  return fling;
}

MapPose zoomed(MapPose pose, engine::Point previousCentre, engine::Point currentCentre, double factor) {
  // The pivot must come from the old pose, before any field below changes. Since matrix() puts the
  // pivot on x, y, the grabbed map point stays under the fingers even when the scale is clamped.
  const engine::Point pivot = pose.matrix().inverted().apply(previousCentre);
  pose.pivotX = pivot.x;
  pose.pivotY = pivot.y;
  pose.x = currentCentre.x;
  pose.y = currentCentre.y;
  pose.scale = std::clamp(pose.scale * factor, minScale, maxScale);
  return pose;
}

MapPose pinched(MapPose pose, engine::Point previousA, engine::Point previousB, engine::Point currentA,
                engine::Point currentB) {
  const double before = distance(previousA, previousB);
  // Two fingers on one spot have no spread to divide by; factor 1 then leaves just the move of the
  // midpoint. A spread growing from 100 to 120 gives 1.2.
  const double factor = before > 0 ? distance(currentA, currentB) / before : 1;
  return zoomed(pose, midpoint(previousA, previousB), midpoint(currentA, currentB), factor);
}

// Moves the pivot's share into the position: x 500 with pivotX 100 at scale 1.2 becomes x 380 with
// pivot 0. clamped and centring reckon with a pivot of 0.
MapPose recentred(MapPose pose) {
  pose.x -= pose.pivotX * pose.scale;
  pose.y -= pose.pivotY * pose.scale;
  pose.pivotX = 0;
  pose.pivotY = 0;
  return pose;
}

// The target is where the picture's middle goes. A map 1600 wide at scale 1 may have x from 0 to
// 800, so 900 becomes 800 and its left edge meets the stage's. Both bounds of an axis can hold
// only if the scaled map is at least 800 wide and 550 high.
engine::Point clamped(engine::Point target, double s, double contW, double contH) {
  const double halfW = contW * s / 2, halfH = contH * s / 2;
  if (target.x > halfW)
    target.x = halfW;
  else if (target.x < stageW - halfW)
    target.x = stageW - halfW;
  if (target.y > halfH + topGap)
    target.y = halfH + topGap;
  else if (target.y < stageH - halfH)
    target.y = stageH - halfH;
  return target;
}

// A point 100 pixels right of the picture's middle at scale 1.5 gives x 400 - 150 = 250. The
// result may leave the stage uncovered; centerZoomOn clamps it.
engine::Point centring(engine::Point mapPoint, double scale, double contW, double contH) {
  return {-(mapPoint.x - contW / 2) * scale + stageW / 2, -(mapPoint.y - contH / 2) * scale + stageH / 2};
}

} // namespace mapview

TouchMap::TouchMap(std::shared_ptr<engine::DisplayObject> contents_, Owner& owner, engine::ClockScope& clock)
    : contents(std::move(contents_)), _owner(owner), _clock(clock) {
  setTouch(true);
  if (contents) {
    contW = contents->width();
    contH = contents->height();
    // Puts the picture's middle on the holder's origin, which clamped and centring rely on.
    // Truncation keeps the offset whole: a width of 1601 gives -800.
    contents->setX(std::trunc(-contW / 2));
    contents->setY(std::trunc(-contH / 2));
    scX = scaleX();
    addChild(contents);
  }
}

MapPose TouchMap::pose() const {
  return {x(), y(), scaleX(), pivotX(), pivotY()};
}

void TouchMap::setPose(const MapPose& pose) {
  setX(pose.x);
  setY(pose.y);
  setScaleX(pose.scale);
  setScaleY(pose.scale);
  setPivotX(pose.pivotX);
  setPivotY(pose.pivotY);
}

void TouchMap::setTouch(bool how) {
  // Repeated calls must not add the listeners twice.
  if (how == _touch)
    return;
  _touch = how;
  if (how) {
    addEventListener(engine::Event::TOUCH, {this, 1},
                     [this](engine::Event& event) { onTouch(static_cast<engine::TouchEvent&>(event)); });
    addEventListener(engine::Event::WHEEL, {this, 2},
                     [this](engine::Event& event) { onWheel(static_cast<engine::WheelEvent&>(event)); });
  } else {
    removeEventListener(engine::Event::TOUCH, {this, 1});
    removeEventListener(engine::Event::WHEEL, {this, 2});
    // A wheel zoom cut short by a glide or a panel ends without its release.
    _clock.juggler().removeByID(_wheelRelease);
    _wheelRelease = 0;
  }
}

void TouchMap::onTouch(engine::TouchEvent& event) {
  // Fingers on different dots bring one event per dot, each carrying every touch: the first finger's dot
  // speaks for all of them.
  const auto mine = event.getTouches(*this);
  const auto first = std::find_if(mine.begin(), mine.end(),
                                  [](const engine::Touch& t) { return t.phase != engine::TouchPhase::Hover; });
  if (first == mine.end() || first->target.lock().get() != event.target())
    return;
  // The pose is written in the parent's units, so the touches are measured there too; the holder's
  // own space shifts as the map moves.
  const engine::DisplayObject& space = parent() ? static_cast<const engine::DisplayObject&>(*parent()) : *this;

  const auto moved = event.getTouches(*this, engine::TouchPhase::Moved);
  if (moved.size() == 1) {
    const engine::Point movement = moved[0].movement(space);
    const engine::Point flung = mapview::fling({dx, dy}, movement, scX);
    dx = flung.x;
    dy = flung.y;
    setPose(mapview::panned(pose(), movement, scX));
  } else if (moved.size() == 2) {
    // A pinch drops any fling gathered before it, so its release only settles the map.
    dx = 0;
    dy = 0;
    setPose(mapview::pinched(pose(), moved[0].previousLocation(space), moved[1].previousLocation(space),
                             moved[0].location(space), moved[1].location(space)));
  }
  if (!event.getTouches(*this, engine::TouchPhase::Ended).empty())
    release();
}

void TouchMap::onWheel(engine::WheelEvent& event) {
  const engine::DisplayObject& space = parent() ? static_cast<const engine::DisplayObject&>(*parent()) : *this;
  const engine::Point pointer = space.globalToLocal({event.globalX(), event.globalY()});
  // Two steps scale by 1.21, one step back by about 0.91. Passing the pointer as both centres
  // keeps the map point under it in place.
  setPose(mapview::zoomed(pose(), pointer, pointer, std::pow(mapview::wheelFactor, event.steps())));
  // A glide or release still running would pull the map away from the pointer.
  _clock.juggler().removeTweens(this);
  // Each step restarts the wait, so a run of steps ends in a single release.
  _clock.juggler().removeByID(_wheelRelease);
  _wheelRelease = _clock.delayCall(
      [this] {
        _wheelRelease = 0;
        release();
      },
      wheelSettle);
}

void TouchMap::release() {
  // scX comes first because the clamp and the continent distances below use it. The pivot is then
  // reset at once, as the tween moves x and y alone.
  scX = scaleX();
  const MapPose rest = mapview::recentred(pose());
  setPose(rest);
  const engine::Point target = mapview::clamped({rest.x + dx, rest.y + dy}, scX, contW, contH);
  // A fling is spent by the release that applies it; a later tap must not glide the map again.
  dx = 0;
  dy = 0;
  _clock.juggler().removeTweens(this);
  engine::TweenProps props;
  props.x = target.x;
  props.y = target.y;
  props.transition = engine::transitions::easeOut;
  _clock.tween(shared_from_this(), releaseTime, props);
  if (scX < scaleBorder)
    _owner.showDots("allContinents", false);
  else
    findNearContinentAndShowDots(target.x, target.y);
}

void TouchMap::centerZoomOn(const Target& obj, double scaleTo, double time, bool forceShow) {
  // Detaching input first keeps a gesture or wheel step from removing the tween whose completion
  // attaches it again; it also cancels a pending wheel release.
  setTouch(false);
  const engine::Point target =
      mapview::clamped(mapview::centring({obj.x, obj.y}, scaleTo, contW, contH), scaleTo, contW, contH);
  _clock.juggler().removeTweens(this);
  engine::TweenProps props;
  props.x = target.x;
  props.y = target.y;
  props.scaleX = scaleTo;
  props.scaleY = scaleTo;
  props.transition = engine::transitions::easeOut;
  props.onComplete = [this, id = obj.id, forceShow] { addMove(id, forceShow); };
  _clock.tween(shared_from_this(), time, props);
}

void TouchMap::addMove(const std::string& id, bool forceShow) {
  setTouch(true);
  _owner.showDots(id, forceShow);
}

// Gives the holder position that would centre the continent, so it can be compared directly with
// the map's resting position.
engine::Point TouchMap::convertCoords(const ContinentCoord& point) const {
  return mapview::centring({static_cast<double>(point.x), static_cast<double>(point.y)}, scX, contW, contH);
}

// On equal distances the earlier continent wins, and an empty list shows nothing.
void TouchMap::findNearContinentAndShowDots(double x, double y) {
  const ContinentCoord* nearest = nullptr;
  double best = std::numeric_limits<double>::infinity();
  for (const ContinentCoord& continent : _owner.continents()) {
    const double d = distance(convertCoords(continent), {x, y});
    if (d < best) {
      best = d;
      nearest = &continent;
    }
  }
  if (nearest)
    _owner.showDots(nearest->id, false);
}

void TouchMap::dispose() {
  setTouch(false);
  if (!_clock.disposed())
    _clock.juggler().removeTweens(this);
  if (contents) {
    contents->removeFromParent(true);
    contents.reset();
  }
  engine::Sprite::dispose();
}

} // namespace scenes

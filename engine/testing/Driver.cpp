/*
 * Plays an application without a window: it steps time frame by frame, finds objects by name and
 * sends touches to the stage. Calls that name an object go from path to object to the centre of
 * its bounds, and a press or hover first checks by hit test that the object is what would be
 * touched there. Stepping time works before the application has made its engine, while finding,
 * touching and screenshots throw std::logic_error until then.
 */
#include "engine/testing/Driver.h"

#include "engine/display/DisplayObjectContainer.h"
#include "engine/render/SoftwareTarget.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// Looks at the direct children first, then searches each child's subtree in order. A match deep
// under the first child therefore wins over a shallower one under the second.
std::shared_ptr<DisplayObject> childNamed(const DisplayObject& from, std::string_view name) {
  const auto* container = dynamic_cast<const DisplayObjectContainer*>(&from);
  if (!container)
    return nullptr;
  for (const auto& child : container->children())
    if (child->name() == name)
      return child;
  for (const auto& child : container->children())
    if (auto found = childNamed(*child, name))
      return found;
  return nullptr;
}

// Climbs from the hit object through its parents, so a hit on a button's label counts as a hit on
// the button. A null hit is inside nothing.
bool isInside(const DisplayObject* hit, const DisplayObject& object) {
  for (const DisplayObject* o = hit; o; o = o->parent())
    if (o == &object)
      return true;
  return false;
}

} // namespace

Driver::Driver(DriverOptions options) : options_(std::move(options)), platform_(loop_) {
  MainLoop::setCurrent(&loop_);
  loop_.setEpochStartMs(options_.epochStartMs);
  platform_.setPlatformName(options_.platformName);
  platform_.setLanguageCode(options_.languageCode);
  platform_.setScreenSize({options_.screenWidth, options_.screenHeight});
}

Driver::~Driver() = default;

Engine& Driver::engine() const {
  Engine* engine = Engine::current();
  if (!engine)
    throw std::logic_error("the application has not made its engine yet");
  return *engine;
}

// Without an engine the loop is advanced directly, so that time also passes while the application
// is still starting.
void Driver::frame(double seconds) {
  if (Engine* engine = Engine::current())
    engine->frame(seconds);
  else
    loop_.advance(seconds);
}

void Driver::advance(double seconds) {
  // Frame ends are placed on whole microseconds from the start, so that 1/60 s frames add up to exactly the
  // time asked for instead of gathering rounding.
  const std::int64_t start = loop_.elapsedUs();
  const std::int64_t end = start + std::llround(seconds * 1e6);
  for (long k = 1;; ++k) {
    // With 1/60 s frames, advance(0.05) ends them at 16667, 33333 and 50000 µs. The fourth is
    // capped at 50000, which is already reached, and ends the loop.
    const std::int64_t next = std::min<std::int64_t>(end, start + std::llround(k * kFrame * 1e6));
    if (next <= loop_.elapsedUs())
      break;
    frame(static_cast<double>(next - loop_.elapsedUs()) / 1e6);
  }
}

std::shared_ptr<DisplayObject> Driver::tryFind(std::string_view path) const {
  return findBelow(engine().stage(), path);
}

// Each part of the path may match at any depth below the one before, so "a/b" finds b anywhere
// under the first a found. Another a is not tried when that one has no b. An empty path gives
// `from` itself.
std::shared_ptr<DisplayObject> Driver::findBelow(const DisplayObject& from, std::string_view path) {
  std::shared_ptr<DisplayObject> at = std::const_pointer_cast<DisplayObject>(from.shared_from_this());
  while (!path.empty() && at) {
    const auto slash = path.find('/');
    at = childNamed(*at, path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at;
}

std::shared_ptr<DisplayObject> Driver::find(std::string_view path) const {
  auto found = tryFind(path);
  if (!found)
    throw std::runtime_error("nothing is shown at \"" + std::string(path) + "\"");
  return found;
}

// Bounds are taken in the stage's space, the one hit tests and touches use.
Point Driver::centreOf(const DisplayObject& object) const {
  const Rectangle r = object.getBounds(&engine().stage());
  return {r.x + r.width / 2, r.y + r.height / 2};
}

void Driver::checkReachable(const DisplayObject& object, Point p) const {
  DisplayObject* hit = engine().stage().hitTest(p);
  if (!isInside(hit, object))
    throw std::runtime_error("\"" + object.name() + "\" cannot be touched at its centre: " +
                             (hit ? "\"" + hit->name() + "\" is hit there" : std::string("nothing is hit there")));
}

void Driver::tap(std::string_view path) {
  // The pointer returned by find lives until the tap is over, so the object survives even if the
  // press removes it from the tree.
  tap(*find(path));
}

void Driver::tap(const DisplayObject& object) {
  press(object);
  frame();
  release(object);
}

void Driver::press(const DisplayObject& object) {
  const Point p = centreOf(object);
  checkReachable(object, p);
  pressAt(p);
}

// The centre is worked out again, as the object may have moved since the press, and it need not be
// reachable any more.
void Driver::release(const DisplayObject& object) {
  releaseAt(centreOf(object));
}

void Driver::hover(const DisplayObject& object) {
  const Point p = centreOf(object);
  checkReachable(object, p);
  hoverAt(p);
}

void Driver::tapAt(Point p) {
  pressAt(p);
  frame();
  releaseAt(p);
}

void Driver::pressAt(Point p, int touchId) {
  // Touch 0 is the mouse, and a mouse is always over the point before it presses there.
  if (touchId == 0)
    hoverAt(p);
  engine().stage().touchBegan(touchId, p.x, p.y);
}

void Driver::moveTo(Point p, int touchId) {
  engine().stage().touchMoved(touchId, p.x, p.y);
}

void Driver::releaseAt(Point p, int touchId) {
  engine().stage().touchEnded(touchId, p.x, p.y);
}

void Driver::hoverAt(Point p) {
  engine().stage().hover(p.x, p.y);
}

void Driver::drag(Point from, Point to, int steps) {
  pressAt(from);
  for (int i = 1; i <= steps; ++i) {
    frame();
    const double t = static_cast<double>(i) / steps;
    // From x 0 to 100 in 4 steps this moves to 25, 50, 75 and 100, one frame before each.
    moveTo({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
  }
  frame();
  releaseAt(to);
}

void Driver::pinch(Point centre, double fromDistance, double toDistance, int steps) {
  // The fingers sit half the distance to either side: centre x 100 and distance 40 give 80 and
  // 120.
  const auto at = [&](double distance, int side) { return Point{centre.x + side * distance / 2, centre.y}; };
  const TouchInput began[] = {{0, TouchPhase::Began, at(fromDistance, -1).x, centre.y},
                              {1, TouchPhase::Began, at(fromDistance, 1).x, centre.y}};
  engine().stage().processTouches(began);
  // Kept outside the loop so that the fingers lift where they last were, which is the starting
  // distance when there are no steps.
  double distance = fromDistance;
  for (int i = 1; i <= steps; ++i) {
    frame();
    distance = fromDistance + (toDistance - fromDistance) * i / steps;
    const TouchInput moved[] = {{0, TouchPhase::Moved, at(distance, -1).x, centre.y},
                                {1, TouchPhase::Moved, at(distance, 1).x, centre.y}};
    engine().stage().processTouches(moved);
  }
  frame();
  const TouchInput ended[] = {{0, TouchPhase::Ended, at(distance, -1).x, centre.y},
                              {1, TouchPhase::Ended, at(distance, 1).x, centre.y}};
  engine().stage().processTouches(ended);
}

void Driver::screenshot(const std::string& path) {
  // Made at the first screenshot and kept, so later ones reuse its renderer's uploaded textures.
  if (!target_)
    target_ = std::make_unique<SoftwareTarget>(options_.screenWidth, options_.screenHeight);
  target_->render(engine().stage());
  target_->savePNG(path);
}

} // namespace engine

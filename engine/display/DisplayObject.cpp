/*
 * Keeps a node's placement, look and listeners, and carries changes and events through the tree. A
 * change of place, alpha, visibility or blending moves the content versions of the ancestors; a
 * change of filters moves the object's own as well. The local matrix is rebuilt on demand, and
 * conversions between spaces chain these matrices through the parents. Dispatching first collects
 * pointers to the objects concerned, then runs their listeners through emitHere and rethrows the
 * first error at the end.
 */
#include "engine/display/DisplayObject.h"

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Stage.h"

#include <cmath>
#include <exception>
#include <numbers>

namespace engine {

// The count goes by object, not by listener, and removing listeners does not lower it, so one
// decrement here settles it.
DisplayObject::~DisplayObject() {
  if (heardEnterFrame_)
    --enterFrameListeners_;
}

void DisplayObject::setScale(double v) {
  setScaleX(v);
  setScaleY(v);
}

void DisplayObject::setRotation(double v) {
  constexpr double pi = std::numbers::pi;
  // Whole turns are taken off or added until the angle fits: 3.5 becomes about -2.78, the same
  // direction. Exactly -pi and pi both stay as they are.
  while (v < -pi)
    v += 2 * pi;
  while (v > pi)
    v -= 2 * pi;
  setTransformField(rotation_, v);
}

void DisplayObject::setPosition(double px, double py) {
  setX(px);
  setY(py);
}

double DisplayObject::width() const {
  return getBounds(parent_).width;
}

double DisplayObject::height() const {
  return getBounds(parent_).height;
}

void DisplayObject::setWidth(double w) {
  // Measuring at scale 1 makes the result independent of the old scale, even when that was 0: an
  // unrotated object 50 wide at scale 1 gets scale 2 for a width of 100. One that measures 0 has
  // nothing to stretch and stays at scale 1.
  setScaleX(1);
  const double actual = width();
  if (actual != 0)
    setScaleX(w / actual);
}

void DisplayObject::setHeight(double h) {
  setScaleY(1);
  const double actual = height();
  if (actual != 0)
    setScaleY(h / actual);
}

void DisplayObject::setAlpha(double v) {
  v = std::clamp(v, 0.0, 1.0);
  if (alpha_ == v)
    return;
  // Read before the change, so that placeChanged can tell whether the object appeared or vanished:
  // alpha 0.5 to 0 flips shown(), 0.5 to 0.2 does not.
  const bool wasShown = shown();
  alpha_ = v;
  placeChanged(wasShown);
}

void DisplayObject::setVisible(bool v) {
  if (visible_ == v)
    return;
  const bool wasShown = shown();
  visible_ = v;
  placeChanged(wasShown);
}

void DisplayObject::setBlendMode(BlendMode m) {
  if (blendMode_ == m)
    return;
  blendMode_ = m;
  placeChanged();
}

void DisplayObject::setFilters(std::vector<Filter> filters) {
  if (filters_ == filters)
    return;
  filters_ = std::move(filters);
  hasFilters_ = !filters_.empty();
  // The filtered picture of this object is drawn again, as when what it holds changes.
  contentChanged();
}

void DisplayObject::contentChanged() {
  for (DisplayObject* object = this; object; object = object->parent_)
    ++object->contentVersion_;
}

void DisplayObject::placeChanged(bool wasShown) {
  if (!parent_)
    return;
  // The parent's list of shown children goes stale only when shown() flips, but its content
  // version moves either way. This object's own version stays, since nothing changed in its own
  // space.
  if (shown() != wasShown)
    parent_->childShownChanged();
  parent_->contentChanged();
}

DisplayObject* DisplayObject::base() {
  DisplayObject* object = this;
  while (object->parent_)
    object = object->parent_;
  return object;
}

Stage* DisplayObject::stage() {
  return base()->asStage();
}

const Matrix& DisplayObject::updatedMatrix() const {
  matrixDirty_ = false;
  Matrix m;
  if (skewX_ == 0 && skewY_ == 0) {
    const double cos = std::cos(rotation_), sin = std::sin(rotation_);
    m = {scaleX_ * cos, scaleX_ * sin, -scaleY_ * sin, scaleY_ * cos, 0, 0};
  } else {
    const Matrix skewed = {scaleX_ * std::cos(skewY_),
                           scaleX_ * std::sin(skewY_),
                           -scaleY_ * std::sin(skewX_),
                           scaleY_ * std::cos(skewX_),
                           0,
                           0};
    const double cos = std::cos(rotation_), sin = std::sin(rotation_);
    // Scale and skew are applied first and the rotation turns the result, so the order of the two
    // factors matters.
    m = skewed.followedBy({cos, sin, -sin, cos, 0, 0});
  }
  // Places the pivot, not the origin, at x, y: with x 100, pivotX 10, scaleX 2 and no turn or
  // skew, tx is 80, and the local x of 10 lands on 80 + 20 = 100.
  m.tx = x_ - pivotX_ * m.a - pivotY_ * m.c;
  m.ty = y_ - pivotX_ * m.b - pivotY_ * m.d;
  matrix_ = m;
  onlyMoves_ = m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1;
  return matrix_;
}

Matrix DisplayObject::transformationMatrixTo(const DisplayObject* targetSpace) const {
  if (targetSpace == this)
    return {};
  // Also taken for null when this object has no parent: its own matrix then already leads to the
  // root's space.
  if (targetSpace == parent_)
    return transformationMatrix();
  // "Global" space is the one the topmost ancestor is placed in (the stage never moves).
  Matrix toRoot;
  // When the target is an ancestor, the walk ends there and no inverse is needed.
  for (const DisplayObject* o = this; o; o = o->parent_) {
    if (o == targetSpace)
      return toRoot;
    toRoot = toRoot.followedBy(o->transformationMatrix());
  }
  if (!targetSpace)
    return toRoot;
  // The target lies on another branch or below this object: go up to the root, then down into the
  // target through the inverse of its own way up. This has a meaning only when both share the same
  // root.
  Matrix targetToRoot;
  for (const DisplayObject* o = targetSpace; o; o = o->parent_)
    targetToRoot = targetToRoot.followedBy(o->transformationMatrix());
  return toRoot.followedBy(targetToRoot.inverted());
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
  // A plain object has no extent, so its bounds are just its origin seen from the target space.
  const Point origin = transformationMatrixTo(targetSpace).apply({0, 0});
  return {origin.x, origin.y, 0, 0};
}

Point DisplayObject::localToGlobal(Point local) const {
  return transformationMatrixTo(nullptr).apply(local);
}

Point DisplayObject::globalToLocal(Point global) const {
  return transformationMatrixTo(nullptr).inverted().apply(global);
}

DisplayObject* DisplayObject::hitTest(Point local) {
  if (!visible_ || !touchable_)
    return nullptr;
  return contains(getBounds(this), local) ? this : nullptr;
}

void DisplayObject::removeFromParent(bool dispose) {
  if (parent_)
    parent_->removeChild(this, dispose);
  else if (dispose)
    this->dispose();
}

void DisplayObject::dispose() {
  // Disconnecting (not erasing) is safe when a listener disposes the object it is running on.
  removeEventListeners();
  setFilters({});
}

void DisplayObject::noteListener(const std::string& type) {
  if (!heardEnterFrame_ && type == Event::ENTER_FRAME) {
    // Set once and kept after the listener is removed, so that adding another one does not count
    // the object twice.
    heardEnterFrame_ = true;
    ++enterFrameListeners_;
  }
}

void DisplayObject::addEventListener(const std::string& type, ListenerKey key, Listener fn) {
  noteListener(type);
  listeners_[type].connect(key, std::move(fn));
}

ListenerKey DisplayObject::addEventListener(const std::string& type, Listener fn) {
  noteListener(type);
  return listeners_[type].connect(std::move(fn));
}

void DisplayObject::removeEventListener(const std::string& type, ListenerKey key) {
  if (auto it = listeners_.find(type); it != listeners_.end())
    it->second.disconnect(key);
}

void DisplayObject::removeEventListeners(const std::string& type) {
  if (auto it = listeners_.find(type); it != listeners_.end())
    it->second.disconnectAll();
}

void DisplayObject::removeEventListeners() {
  for (auto& [type, signal] : listeners_)
    signal.disconnectAll();
}

bool DisplayObject::hasEventListener(const std::string& type) const {
  auto it = listeners_.find(type);
  return it != listeners_.end() && it->second.size() > 0;
}

void DisplayObject::emitHere(Event& event) {
  auto it = listeners_.find(event.type());
  if (it == listeners_.end() || it->second.size() == 0)
    return;
  // Set only on objects that have listeners, right before those run.
  event.currentTarget_ = this;
  it->second.emit(event);
}

void DisplayObject::dispatchEvent(Event& event) {
  // Listeners may remove or drop any object of the chain: hold them all until the event is done.
  std::vector<std::shared_ptr<DisplayObject>> chain;
  // The route is fixed before the first listener runs, so an object that is moved to another
  // parent meanwhile does not change who hears the event.
  for (DisplayObject* o = this; o; o = event.bubbles() ? o->parent_ : nullptr)
    chain.push_back(o->heldForDispatch());
  event.target_ = this;
  std::exception_ptr error;
  for (const auto& o : chain) {
    try {
      o->emitHere(event);
    } catch (...) {
      if (!error)
        error = std::current_exception();
    }
    // Checked after the object's own listeners, and also when one of them threw: an error alone
    // does not stop the bubbling.
    if (event.stopsPropagation())
      break;
  }
  event.currentTarget_ = nullptr;
  if (error)
    std::rethrow_exception(error);
}

void DisplayObject::dispatchEventWith(const std::string& type, bool bubbles) {
  Event event(type, bubbles);
  dispatchEvent(event);
}

void DisplayObject::appendSubtree(std::vector<std::shared_ptr<DisplayObject>>& out) {
  out.push_back(heldForDispatch());
}

std::shared_ptr<DisplayObject> DisplayObject::heldForDispatch() {
  if (auto held = weak_from_this().lock())
    return held;
  // Still inside its constructor (a container building its children): not owned yet, so it cannot be held, and
  // it cannot go away during the dispatch either. The pointer shares no ownership.
  return std::shared_ptr<DisplayObject>(std::shared_ptr<void>(), this);
}

void DisplayObject::broadcastEvent(Event& event) {
  std::vector<std::shared_ptr<DisplayObject>> objects;
  // An object that an earlier listener takes out of the tree is still in this list and hears the
  // event. Unlike in dispatchEvent, stopPropagation has no effect on the walk.
  appendSubtree(objects);
  std::exception_ptr error;
  for (const auto& o : objects) {
    event.target_ = o.get();
    try {
      o->emitHere(event);
    } catch (...) {
      if (!error)
        error = std::current_exception();
    }
  }
  event.currentTarget_ = nullptr;
  if (error)
    std::rethrow_exception(error);
}

} // namespace engine

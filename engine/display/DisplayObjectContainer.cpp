/*
 * Owns a node's children in drawing order and keeps their parent links, the cached list of shown
 * children and the content versions in step with it. Adding and removing end in addChildAt and
 * removeChildAt, which also send the events; mere reordering sends none. Listeners run in the
 * middle of these operations and may change the tree, so positions are checked or looked up again
 * afterwards.
 */
#include "engine/display/DisplayObjectContainer.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

namespace engine {

DisplayObjectContainer::~DisplayObjectContainer() {
  // Children can outlive the container when others share them, and would otherwise keep a dangling
  // parent pointer.
  for (const auto& child : children_)
    child->parent_ = nullptr;
}

DisplayObject* DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
  // A child already here is only moved, so its last valid index is one lower: with 3 children it
  // is 2, against 3 for a new one.
  const int index = child && child->parent_ == this ? numChildren() - 1 : numChildren();
  return addChildAt(std::move(child), index);
}

DisplayObject* DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
  if (!child)
    throw std::invalid_argument("Cannot add a null child");
  // A cycle would make the shared pointers own each other and the walks up the parents endless.
  for (const DisplayObject* o = this; o; o = o->parent_)
    if (o == child.get())
      throw std::invalid_argument("An object cannot be added as a child to itself or one of its children");
  if (child->parent_ == this) {
    setChildIndex(child.get(), index);
    return child.get();
  }
  // Checked before the child leaves its old parent, so a bad index leaves it where it was.
  checkIndex(index, numChildren());
  child->removeFromParent();
  // Listeners of the removal may have taken children from this container: index 3 becomes 2 when
  // only 2 are left.
  index = std::min(index, numChildren());
  children_.insert(children_.begin() + index, child);
  child->parent_ = this;
  childrenChanged();
  // Sent once the parent link is set, so that it bubbles from the child up through this container.
  Event added(Event::ADDED, true);
  child->dispatchEvent(added);
  if (stage()) {
    Event toStage(Event::ADDED_TO_STAGE);
    child->broadcastEvent(toStage);
  }
  return child.get();
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child, bool dispose) {
  const int index = getChildIndex(child);
  if (index < 0)
    return nullptr;
  return removeChildAt(index, dispose);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index, bool dispose) {
  checkIndex(index, numChildren() - 1);
  // This copy keeps the child alive through its listeners and the erase, until it is returned.
  std::shared_ptr<DisplayObject> child = children_[index];
  std::exception_ptr error;
  try {
    // Sent while the child is still attached, so that its ancestors hear the event and its
    // listeners can still reach the stage.
    Event removed(Event::REMOVED, true);
    child->dispatchEvent(removed);
    if (stage()) {
      Event fromStage(Event::REMOVED_FROM_STAGE);
      child->broadcastEvent(fromStage);
    }
  } catch (...) {
    // Held back so that a throwing listener cannot keep the child from being removed and disposed.
    error = std::current_exception();
  }
  // A listener may have moved the child already.
  if (auto it = std::find(children_.begin(), children_.end(), child); it != children_.end()) {
    // Found by pointer, as its index may have shifted while the listeners ran.
    children_.erase(it);
    child->parent_ = nullptr;
    childrenChanged();
  }
  if (dispose)
    child->dispose();
  if (error)
    std::rethrow_exception(error);
  return child;
}

void DisplayObjectContainer::removeChildren(bool dispose) {
  // The size is read anew in each round because listeners may change the children; going from the
  // end leaves the others' indices alone.
  while (!children_.empty())
    removeChildAt(numChildren() - 1, dispose);
}

const std::shared_ptr<DisplayObject>& DisplayObjectContainer::getChildAt(int index) const {
  checkIndex(index, numChildren() - 1);
  return children_[index];
}

DisplayObject* DisplayObjectContainer::getChildByName(std::string_view name) const {
  return childByName(name).get();
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::childByName(std::string_view name) const {
  for (const auto& child : children_)
    if (child->name() == name)
      return child;
  return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
  for (int i = 0; i < numChildren(); ++i)
    if (children_[i].get() == child)
      return i;
  return -1;
}

void DisplayObjectContainer::setChildIndex(DisplayObject* child, int index) {
  const int old = getChildIndex(child);
  if (old < 0)
    throw std::invalid_argument("Not a child of this container");
  // The index is the position after the move, with the child already taken out: moving A to 2 in A
  // B C gives B C A.
  checkIndex(index, numChildren() - 1);
  std::shared_ptr<DisplayObject> held = std::move(children_[old]);
  children_.erase(children_.begin() + old);
  children_.insert(children_.begin() + index, std::move(held));
  childrenChanged();
}

void DisplayObjectContainer::swapChildren(DisplayObject* a, DisplayObject* b) {
  const int ia = getChildIndex(a), ib = getChildIndex(b);
  if (ia < 0 || ib < 0)
    throw std::invalid_argument("Not a child of this container");
  swapChildrenAt(ia, ib);
}

void DisplayObjectContainer::swapChildrenAt(int a, int b) {
  checkIndex(a, numChildren() - 1);
  checkIndex(b, numChildren() - 1);
  std::swap(children_[a], children_[b]);
  childrenChanged();
}

void DisplayObjectContainer::sortChildren(const std::function<bool(const DisplayObject&, const DisplayObject&)>& less) {
  std::stable_sort(children_.begin(), children_.end(), [&](const auto& l, const auto& r) { return less(*l, *r); });
  childrenChanged();
}

void DisplayObjectContainer::listShown() const {
  shownMore_.clear();
  for (const auto& child : children_)
    if (child->shown())
      shownMore_.push_back(child.get());
  shownCount_ = static_cast<std::uint32_t>(shownMore_.size());
  // shownChildren() chooses its source by the same comparison, so the two must agree: 4 shown
  // children are read from shownFew_, 5 from shownMore_.
  if (shownCount_ <= shownFew_.size())
    std::copy(shownMore_.begin(), shownMore_.end(), shownFew_.begin());
  shownStale_ = false;
}

void DisplayObjectContainer::setClipRect(std::optional<Rectangle> rect) {
  clipRect_ = rect;
  clips_ = rect.has_value();
  contentChanged();
}

// Has to follow each change of children_, or shownChildren() would go on handing out raw pointers
// to children that are gone.
void DisplayObjectContainer::childrenChanged() {
  shownStale_ = true;
  contentChanged();
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
  // The walk starts at the object itself, so a container contains itself; null gives false.
  for (const DisplayObject* o = object; o; o = o->parent_)
    if (o == this)
      return true;
  return false;
}

Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const {
  if (children_.empty())
    return DisplayObject::getBounds(targetSpace);
  // Starts from the first child rather than an empty box, which could pull the target's origin
  // into the union. Hidden children count too, and the clip rect is not applied.
  Rectangle bounds = children_.front()->getBounds(targetSpace);
  for (std::size_t i = 1; i < children_.size(); ++i)
    bounds = united(bounds, children_[i]->getBounds(targetSpace));
  return bounds;
}

DisplayObject* DisplayObjectContainer::hitTest(Point local) {
  if (!visible() || !touchable())
    return nullptr;
  // Goes from the top down, so the child drawn last wins. The container itself is not returned: a
  // point that misses the children falls through to what lies behind.
  for (int i = numChildren() - 1; i >= 0; --i) {
    DisplayObject* child = children_[i].get();
    const Point inChild = child->transformationMatrix().inverted().apply(local);
    if (DisplayObject* hit = child->hitTest(inChild))
      return hit;
  }
  return nullptr;
}

void DisplayObjectContainer::dispose() {
  // Works on a copy, which keeps the children alive and the loop valid if disposing one changes
  // children_. The children stay attached.
  const auto held = children_;
  for (const auto& child : held)
    child->dispose();
  DisplayObject::dispose();
}

void DisplayObjectContainer::appendSubtree(std::vector<std::shared_ptr<DisplayObject>>& out) {
  // The container comes before its children, so a broadcast reaches parents first.
  DisplayObject::appendSubtree(out);
  for (const auto& child : children_)
    child->appendSubtree(out);
}

void DisplayObjectContainer::checkIndex(int index, int limit) const {
  // The limit is inclusive: the child count when inserting, one less when accessing. In an empty
  // container that is -1, so no index passes for access.
  if (index < 0 || index > limit)
    throw std::out_of_range("Invalid child index " + std::to_string(index));
}

} // namespace engine

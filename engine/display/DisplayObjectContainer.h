#pragma once

#include "engine/display/DisplayObject.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

// A display object with children, drawn in index order (the last on top). Changing the children while they
// are touched or broadcast to is safe: those walks run over snapshots. Drawing changes nothing in the tree.
class DisplayObjectContainer : public DisplayObject {
public:
  DisplayObjectContainer() { isContainer_ = true; }
  ~DisplayObjectContainer() override;

  // Adding a child that has a parent takes it from there first; adding it to its own parent moves it to the top.
  // Throws std::invalid_argument for a null child, the container itself or one of its ancestors, and
  // std::out_of_range for an index past the end.
  DisplayObject* addChild(std::shared_ptr<DisplayObject> child);
  DisplayObject* addChildAt(std::shared_ptr<DisplayObject> child, int index);
  // Returns the removed child (null when `child` is not one of ours); it is disposed when `dispose` is set.
  std::shared_ptr<DisplayObject> removeChild(DisplayObject* child, bool dispose = false);
  std::shared_ptr<DisplayObject> removeChildAt(int index, bool dispose = false);
  void removeChildren(bool dispose = false);

  int numChildren() const { return static_cast<int>(children_.size()); }
  // Throws std::out_of_range.
  const std::shared_ptr<DisplayObject>& getChildAt(int index) const;
  // The first child of that name, or null.
  DisplayObject* getChildByName(std::string_view name) const;
  std::shared_ptr<DisplayObject> childByName(std::string_view name) const;
  int getChildIndex(const DisplayObject* child) const;
  void setChildIndex(DisplayObject* child, int index);
  void swapChildren(DisplayObject* a, DisplayObject* b);
  void swapChildrenAt(int a, int b);
  // Stable sort by `less`.
  void sortChildren(const std::function<bool(const DisplayObject&, const DisplayObject&)>& less);
  bool contains(const DisplayObject* object) const;
  const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }
  // The children that are drawn at all (shown()), in drawing order: what a frame walks, so that it passes over
  // hidden ones (a movie's other frames) without reading them. Listed again only after the children or the
  // visibility of one of them changed.
  std::span<DisplayObject* const> shownChildren() const {
    if (shownStale_)
      listShown();
    return {shownCount_ <= shownFew_.size() ? shownFew_.data() : shownMore_.data(), shownCount_};
  }

  // What cuts the drawing of the children, in this container's space; containers that clip set it.
  const std::optional<Rectangle>& clipRect() const { return clipRect_; }
  bool clips() const { return clips_; }

  // Union of the children's bounds; an empty container is a zero-size box at its origin.
  Rectangle getBounds(const DisplayObject* targetSpace) const override;
  DisplayObject* hitTest(Point local) override;
  void dispose() override;

protected:
  void appendSubtree(std::vector<std::shared_ptr<DisplayObject>>& out) override;
  void setClipRect(std::optional<Rectangle> rect);

private:
  friend class DisplayObject;
  void checkIndex(int index, int limit) const;
  // The children or their order changed.
  void childrenChanged();
  // A child's shown() flipped.
  void childShownChanged() { shownStale_ = true; }
  void listShown() const;
  // The shown children: a few of them on the container's first line (most containers show one or two), more in a
  // list of their own.
  mutable std::uint32_t shownCount_ = 0;
  mutable bool shownStale_ = false;
  mutable std::array<DisplayObject*, 4> shownFew_{};
  mutable std::vector<DisplayObject*> shownMore_;
  std::vector<std::shared_ptr<DisplayObject>> children_;
  std::optional<Rectangle> clipRect_;
};

inline DisplayObjectContainer* DisplayObject::asContainer() {
  return isContainer_ ? static_cast<DisplayObjectContainer*>(this) : nullptr;
}

inline const DisplayObjectContainer* DisplayObject::asContainer() const {
  return isContainer_ ? static_cast<const DisplayObjectContainer*>(this) : nullptr;
}

} // namespace engine

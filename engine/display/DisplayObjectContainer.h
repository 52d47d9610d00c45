#pragma once

#include "engine/display/DisplayObject.h"

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// A display object with children, drawn in index order (the last on top). Changing the children while they
// are being drawn, touched or broadcast to is safe: those walks run over snapshots.
class DisplayObjectContainer : public DisplayObject {
public:
  DisplayObjectContainer() { container_ = this; }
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

  int numChildren() const { return static_cast<int>(slots_.size()); }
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
  // A child and whether it is drawn at all, side by side so that a walk passes over hidden children (a movie's
  // other frames) without reading them.
  struct ChildSlot {
    std::shared_ptr<DisplayObject> object;
    bool shown;
  };
  const std::vector<ChildSlot>& childSlots() const { return slots_; }

  // The children in drawing order, as shared pointers, for range-for and the standard algorithms.
  class Children {
  public:
    class iterator {
    public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = std::shared_ptr<DisplayObject>;
      using difference_type = std::ptrdiff_t;
      using pointer = const value_type*;
      using reference = const value_type&;
      iterator() = default;
      explicit iterator(std::vector<ChildSlot>::const_iterator at) : at_(at) {}
      reference operator*() const { return at_->object; }
      pointer operator->() const { return &at_->object; }
      iterator& operator++() {
        ++at_;
        return *this;
      }
      iterator operator++(int) { return iterator(at_++); }
      bool operator==(const iterator&) const = default;

    private:
      std::vector<ChildSlot>::const_iterator at_;
    };
    explicit Children(const std::vector<ChildSlot>& slots) : slots_(slots) {}
    iterator begin() const { return iterator(slots_.begin()); }
    iterator end() const { return iterator(slots_.end()); }
    std::size_t size() const { return slots_.size(); }

  private:
    const std::vector<ChildSlot>& slots_;
  };
  Children children() const { return Children(slots_); }

  // What cuts the drawing of the children, in this container's space; containers that clip set it.
  const std::optional<Rectangle>& clipRect() const { return clipRect_; }

  // Union of the children's bounds; an empty container is a zero-size box at its origin.
  Rectangle getBounds(const DisplayObject* targetSpace) const override;
  DisplayObject* hitTest(Point local) override;
  void dispose() override;

protected:
  void appendSubtree(std::vector<std::shared_ptr<DisplayObject>>& out) override;
  std::optional<Rectangle> clipRect_;

private:
  friend class DisplayObject;
  void checkIndex(int index, int limit) const;
  void childShownChanged(const DisplayObject& child);
  std::vector<ChildSlot> slots_;
};

} // namespace engine

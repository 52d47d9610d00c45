#pragma once

#include "engine/anim/TweenTarget.h"
#include "engine/core/Signal.h"
#include "engine/display/Event.h"
#include "engine/display/Filter.h"
#include "engine/display/Geometry.h"
#include "engine/display/Mesh.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class DisplayObjectContainer;
class Stage;

// A node of the display tree. Containers own their children through shared_ptr; the parent link is a plain
// pointer that the container clears when it lets a child go. Create objects with std::make_shared.
// Its position, scale, rotation and alpha can be tweened.
class DisplayObject : public TweenTarget, public std::enable_shared_from_this<DisplayObject> {
public:
  using Listener = std::function<void(Event&)>;

  DisplayObject() = default;
  ~DisplayObject() override;
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  double x() const override { return x_; }
  void setX(double v) override { setTransformField(x_, v); }
  double y() const override { return y_; }
  void setY(double v) override { setTransformField(y_, v); }
  double scaleX() const override { return scaleX_; }
  void setScaleX(double v) override { setTransformField(scaleX_, v); }
  double scaleY() const override { return scaleY_; }
  void setScaleY(double v) override { setTransformField(scaleY_, v); }
  void setScale(double v);
  double skewX() const { return skewX_; }
  void setSkewX(double v) { setTransformField(skewX_, v); }
  double skewY() const { return skewY_; }
  void setSkewY(double v) { setTransformField(skewY_, v); }
  // Radians, clockwise; kept within -pi..pi.
  double rotation() const override { return rotation_; }
  void setRotation(double v) override;
  double pivotX() const { return pivotX_; }
  void setPivotX(double v) { setTransformField(pivotX_, v); }
  double pivotY() const { return pivotY_; }
  void setPivotY(double v) { setTransformField(pivotY_, v); }
  void setPosition(double px, double py);

  // Size of the bounds in the parent's space; setting it changes the scale.
  double width() const;
  void setWidth(double w);
  double height() const;
  void setHeight(double h);

  double alpha() const final { return alpha_; }
  void setAlpha(double v) override;
  bool visible() const { return visible_; }
  // Drawn at all: visible and not fully transparent (hidden ones are passed over with all below them).
  bool shown() const { return visible_ && !(alpha_ <= 0); }
  void setVisible(bool v);
  bool touchable() const { return touchable_; }
  void setTouchable(bool v) { touchable_ = v; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  BlendMode blendMode() const { return blendMode_; }
  void setBlendMode(BlendMode m);
  const std::vector<Filter>& filters() const { return filters_; }
  void setFilters(std::vector<Filter> filters);

  DisplayObjectContainer* parent() const { return parent_; }
  // The topmost ancestor (this object when it has no parent).
  DisplayObject* base();
  // The stage this object is shown on, or null.
  Stage* stage();

  // From this object's space to its parent's; worked out again only after a change.
  const Matrix& transformationMatrix() const { return matrixDirty_ ? updatedMatrix() : matrix_; }
  // Whether that matrix only moves (no scale, turn or skew), as most objects' do.
  bool onlyMoves() const {
    transformationMatrix();
    return onlyMoves_;
  }
  // From this object's space to `targetSpace` (null: the root's space).
  Matrix transformationMatrixTo(const DisplayObject* targetSpace) const;
  virtual Rectangle getBounds(const DisplayObject* targetSpace) const;
  Point localToGlobal(Point local) const;
  Point globalToLocal(Point global) const;
  // The deepest visible, touchable object under `local` (in this object's space), or null.
  virtual DisplayObject* hitTest(Point local);

  void removeFromParent(bool dispose = false);
  // Drops listeners and filters; containers dispose their children.
  virtual void dispose();

  void addEventListener(const std::string& type, ListenerKey key, Listener fn);
  // Connects a listener that nobody disconnects by key; returns the key made for it.
  ListenerKey addEventListener(const std::string& type, Listener fn);
  void removeEventListener(const std::string& type, ListenerKey key);
  void removeEventListeners(const std::string& type);
  void removeEventListeners();
  bool hasEventListener(const std::string& type) const;
  // Runs the listeners of this object, then (for a bubbling event) of each parent in turn, up to a
  // stopPropagation. Every listener on the way runs even when one throws; the first error is rethrown after.
  void dispatchEvent(Event& event);
  void dispatchEventWith(const std::string& type, bool bubbles = false);
  // Runs the listeners of `event` on this object and every object below it (a snapshot taken first), as one
  // dispatch per object: each object is its own target, and an error is rethrown after all have run.
  void broadcastEvent(Event& event);
  // Objects alive that have had an ENTER_FRAME listener: while there are none, a frame sends no ENTER_FRAME.
  static int enterFrameListeners() { return enterFrameListeners_; }

  // Hands this object's own quads to the renderer, in its own coordinates. Containers draw nothing themselves.
  virtual void drawQuads(MeshSink& sink) {}
  // This object as a container, or null: what the walks over the tree ask of every object on every frame, without
  // a call. Defined with DisplayObjectContainer.
  inline DisplayObjectContainer* asContainer();
  inline const DisplayObjectContainer* asContainer() const;
  bool hasFilters() const { return hasFilters_; }
  virtual Stage* asStage() { return nullptr; }
  // Changes whenever what drawQuads produces changes (colours, texture, size, text).
  std::uint64_t lookVersion() const { return lookVersion_; }
  // Changes whenever anything changes how this object and everything below it look in this object's own space:
  // its own filters, a look, or the place, alpha, visibility, blending or filters of an object below, or the
  // children of a container in it. A filtered object is drawn again only after its version moved.
  std::uint64_t contentVersion() const { return contentVersion_; }

protected:
  void markLookChanged() {
    ++lookVersion_;
    contentChanged();
  }
  // This object's own content changed, and with it that of every ancestor.
  void contentChanged();
  // Adds this object and, for containers, everything below it in drawing order.
  virtual void appendSubtree(std::vector<std::shared_ptr<DisplayObject>>& out);

private:
  friend class DisplayObjectContainer;
  void setTransformField(double& field, double v) {
    if (field == v)
      return;
    field = v;
    matrixDirty_ = true;
    placeChanged();
  }
  // Something of this object that shows in its parent changed; `wasShown` is what shown() said before it.
  void placeChanged(bool wasShown);
  void placeChanged() { placeChanged(shown()); }
  const Matrix& updatedMatrix() const;
  void emitHere(Event& event);
  std::shared_ptr<DisplayObject> heldForDispatch();
  void noteListener(const std::string& type);
  static inline int enterFrameListeners_ = 0;

  // The look version first, beside the vtable: a leaf's draw reads both.
  std::uint64_t lookVersion_ = 0;
  std::uint64_t contentVersion_ = 0;
  DisplayObjectContainer* parent_ = nullptr;
  bool touchable_ = true;
  bool heardEnterFrame_ = false;
  std::vector<Filter> filters_;
  double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, skewX_ = 0, skewY_ = 0, rotation_ = 0, pivotX_ = 0, pivotY_ = 0;
  std::string name_;
  std::map<std::string, Signal<Event&>> listeners_;
  // What the renderer reads of every object it draws, every frame: one cache line of its own, last, so that what
  // a subclass draws from starts on the line after it. The flags repeat what filters_ and a container's clip rect
  // hold, here where the walk reads them.
  alignas(64) mutable Matrix matrix_;
  double alpha_ = 1;
  bool visible_ = true;
  mutable bool matrixDirty_ = false;
  mutable bool onlyMoves_ = true;
  BlendMode blendMode_ = BlendMode::Auto;
  bool hasFilters_ = false;
  // Set by DisplayObjectContainer.
  bool isContainer_ = false;
  bool clips_ = false;
};

} // namespace engine

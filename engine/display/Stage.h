#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Touch.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// A change of one touch as the platform reports it, in stage coordinates. The mouse is touch 0 and hovers
// between presses.
struct TouchInput {
  int id = 0;
  TouchPhase phase = TouchPhase::Hover;
  double x = 0;
  double y = 0;
};

// The root of what is shown: a size in stage units, a background colour and the number of screen pixels per
// stage unit. Input enters here; every dispatch it makes is guarded (an escaping error is traced and the
// next dispatch goes on).
class Stage : public DisplayObjectContainer {
public:
  Stage(double width, double height, std::uint32_t color = 0x000000);

  double stageWidth() const { return width_; }
  double stageHeight() const { return height_; }
  void setStageSize(double width, double height);
  std::uint32_t color() const { return color_; }
  void setColor(std::uint32_t color);
  double contentScale() const { return contentScale_; }
  void setContentScale(double scale);

  // Moves the stage's clock and sends ENTER_FRAME (data: the seconds as a double) to every object shown, when any
  // object listens for it.
  void advanceTime(double seconds);
  double elapsed() const { return elapsed_; }

  // All changes of one moment: one TouchEvent goes to each touched target, carrying every current touch.
  void processTouches(std::span<const TouchInput> changes);
  void touchBegan(int id, double x, double y);
  void touchMoved(int id, double x, double y);
  void touchEnded(int id, double x, double y);
  void hover(double x, double y);
  // A WheelEvent to the object under (x, y).
  void wheel(double x, double y, double steps);
  const std::vector<Touch>& touches() const { return touches_; }

  Stage* asStage() override { return this; }
  // Over the stage's area, the stage itself when no child is hit.
  DisplayObject* hitTest(Point local) override;
  Rectangle getBounds(const DisplayObject* targetSpace) const override;

private:
  Touch* findTouch(int id);
  std::shared_ptr<DisplayObject> targetAt(double x, double y);
  int tapCountFor(double x, double y);

  double width_;
  double height_;
  std::uint32_t color_;
  double contentScale_ = 1;
  double elapsed_ = 0;
  std::vector<Touch> touches_;
  double lastTapTime_ = -1;
  Point lastTapPoint_;
  int lastTapCount_ = 0;
};

} // namespace engine

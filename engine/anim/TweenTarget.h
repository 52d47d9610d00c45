#pragma once

namespace engine {

// What a Tween animates by name. Display objects implement it; anything else can be tweened through custom
// setters (Tween::animate with a getter and a setter).
class TweenTarget {
public:
  virtual ~TweenTarget() = default;
  virtual double x() const = 0;
  virtual void setX(double value) = 0;
  virtual double y() const = 0;
  virtual void setY(double value) = 0;
  virtual double scaleX() const = 0;
  virtual void setScaleX(double value) = 0;
  virtual double scaleY() const = 0;
  virtual void setScaleY(double value) = 0;
  // Radians.
  virtual double rotation() const = 0;
  virtual void setRotation(double value) = 0;
  virtual double alpha() const = 0;
  virtual void setAlpha(double value) = 0;
};

} // namespace engine

/*
 * Gives the tests a tween target with no display object behind it, whose state can be read
 * straight from its fields after the clock has advanced.
 */
#pragma once

#include "engine/anim/TweenTarget.h"

// A tween target that only stores its properties.
struct FakeTarget : engine::TweenTarget {
  // Scale and alpha start at 1 and the rest at 0, so a tween starts from these values.
  double px = 0, py = 0, sx = 1, sy = 1, rot = 0, a = 1;
  double x() const override { return px; }
  void setX(double v) override { px = v; }
  double y() const override { return py; }
  void setY(double v) override { py = v; }
  double scaleX() const override { return sx; }
  void setScaleX(double v) override { sx = v; }
  double scaleY() const override { return sy; }
  void setScaleY(double v) override { sy = v; }
  double rotation() const override { return rot; }
  void setRotation(double v) override { rot = v; }
  double alpha() const override { return a; }
  void setAlpha(double v) override { a = v; }
};

#pragma once

#include "engine/display/Sprite.h"

#include <memory>

namespace engine {
class Quad;
}

// The bar of the first asset queue: a half-transparent black plate with rounded ends and a yellow-to-red bar
// inset by a fifth of the height. `ratio` is the bar's horizontal scale, clamped to 0..1.
class ProgressBar : public engine::Sprite {
  struct Made {};

public:
  // A container cannot take children before it is owned, so the bar is made through create.
  static std::shared_ptr<ProgressBar> create(int width, int height);
  explicit ProgressBar(Made) {}

  double ratio() const;
  void setRatio(double value);

private:
  std::shared_ptr<engine::Quad> _bar;
};

#include "utils/ProgressBar.h"

#include "engine/display/Quad.h"

#include <algorithm>

std::shared_ptr<ProgressBar> ProgressBar::create(int width, int height) {
  auto bar = std::make_shared<ProgressBar>(Made{});
  // The plate's corners are cut by an ellipse 0.4 x height across: a full-height middle and two shorter ends,
  // side by side so that the half-transparent parts never overlap.
  const double radius = 0.2 * height;
  auto middle = std::make_shared<engine::Quad>(width - 2 * radius, height, 0x000000);
  middle->setX(radius);
  auto left = std::make_shared<engine::Quad>(radius, height - 2 * radius, 0x000000);
  left->setY(radius);
  auto right = std::make_shared<engine::Quad>(radius, height - 2 * radius, 0x000000);
  right->setPosition(width - radius, radius);
  for (const auto& part : {middle, left, right}) {
    part->setAlpha(0.5);
    bar->addChild(part);
  }
  const double inset = 0.2 * height;
  auto& fill = bar->_bar;
  fill = std::make_shared<engine::Quad>(width - 2 * inset, height - 2 * inset, 0xFAFF78);
  fill->setVertexColor(2, 0xFC1A1B);
  fill->setVertexColor(3, 0xFC1A1B);
  fill->setPosition(inset, inset);
  fill->setScaleX(0);
  bar->addChild(fill);
  return bar;
}

double ProgressBar::ratio() const {
  return _bar->scaleX();
}

void ProgressBar::setRatio(double value) {
  _bar->setScaleX(std::clamp(value, 0.0, 1.0));
}

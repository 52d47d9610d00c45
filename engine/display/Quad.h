#pragma once

#include "engine/display/DisplayObject.h"

#include <array>
#include <cstdint>

namespace engine {

// A rectangle of colour, one colour per corner for gradients (0 top-left, 1 top-right, 2 bottom-left,
// 3 bottom-right). It is hit wherever its box is, also when fully transparent.
class Quad : public DisplayObject {
public:
  Quad(double width, double height, std::uint32_t color = 0xFFFFFF);

  std::uint32_t color() const { return colors_[0]; }
  void setColor(std::uint32_t color);
  std::uint32_t vertexColor(int corner) const { return colors_.at(corner); }
  void setVertexColor(int corner, std::uint32_t color);
  double vertexAlpha(int corner) const { return alphas_.at(corner); }
  void setVertexAlpha(int corner, double alpha);

  // The unscaled size of the box.
  double quadWidth() const { return width_; }
  double quadHeight() const { return height_; }

  Rectangle getBounds(const DisplayObject* targetSpace) const override;
  void drawQuads(MeshSink& sink) override;

protected:
  void setQuadSize(double width, double height);
  // The colours of the corners, with the positions of the box and no texture.
  QuadMesh plainMesh() const;

private:
  double width_;
  double height_;
  std::array<std::uint32_t, 4> colors_;
  std::array<double, 4> alphas_ = {1, 1, 1, 1};
};

} // namespace engine

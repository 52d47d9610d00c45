/*
 * Keeps a box with a colour and alpha per corner and turns it into a mesh for the sink. Setters
 * that alter the look call markLookChanged, which lets a subclass reuse a mesh until lookVersion
 * moves; plain quads rebuild theirs on each draw.
 */
#include "engine/display/Quad.h"

#include <algorithm>

namespace engine {

Quad::Quad(double width, double height, std::uint32_t color)
    : width_(width), height_(height), colors_{color, color, color, color} {}

void Quad::setColor(std::uint32_t color) {
  colors_.fill(color);
  markLookChanged();
}

void Quad::setVertexColor(int corner, std::uint32_t color) {
  // A corner outside 0..3 throws here, before the look is marked as changed.
  colors_.at(corner) = color;
  markLookChanged();
}

void Quad::setVertexAlpha(int corner, double alpha) {
  alphas_.at(corner) = std::clamp(alpha, 0.0, 1.0);
  markLookChanged();
}

void Quad::setQuadSize(double width, double height) {
  width_ = width;
  height_ = height;
  markLookChanged();
}

Rectangle Quad::getBounds(const DisplayObject* targetSpace) const {
  return transformedBounds(transformationMatrixTo(targetSpace), {0, 0, width_, height_});
}

QuadMesh Quad::plainMesh() const {
  QuadMesh mesh;
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  const float xs[] = {0, w, 0, w}, ys[] = {0, 0, h, h};
  for (int i = 0; i < 4; ++i)
    mesh.vertices[i] = {xs[i], ys[i], 0, 0, colors_[i], static_cast<float>(alphas_[i])};
  // Compares the other three corners with the first, alpha included, since the renderer converts
  // only one when this is set.
  mesh.oneColor = std::all_of(mesh.vertices.begin() + 1, mesh.vertices.end(), [&](const MeshVertex& v) {
    return v.color == mesh.vertices[0].color && v.alpha == mesh.vertices[0].alpha;
  });
  return mesh;
}

void Quad::drawQuads(MeshSink& sink) {
  sink.add(plainMesh());
}

} // namespace engine

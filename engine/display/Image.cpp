#include "engine/display/Image.h"

#include <stdexcept>

namespace engine {

namespace {

const std::shared_ptr<Texture>& checked(const std::shared_ptr<Texture>& texture) {
  if (!texture || !texture->data())
    throw std::invalid_argument("Image needs a texture");
  return texture;
}

} // namespace

Image::Image(std::shared_ptr<Texture> texture)
    : Quad(checked(texture)->width(), checked(texture)->height()), texture_(std::move(texture)) {}

void Image::setTexture(std::shared_ptr<Texture> texture) {
  texture_ = checked(texture);
  markLookChanged();
}

void Image::readjustSize() {
  setQuadSize(texture_->width(), texture_->height());
}

void Image::setSmoothing(bool smoothing) {
  smoothing_ = smoothing;
  markLookChanged();
}

void Image::drawQuads(MeshSink& sink) {
  // Worked out again only when the look changed: most images are drawn the same way frame after frame.
  if (meshVersion_ != lookVersion()) {
    mesh_ = mesh();
    meshVersion_ = lookVersion();
  }
  // The pixels of a disposed texture are released, and the sink draws nothing of them.
  sink.add(mesh_);
}

QuadMesh Image::mesh() const {
  QuadMesh mesh = plainMesh();
  const Rectangle& region = texture_->region();
  const TextureData& data = *texture_->data();
  const double scale = texture_->scale();
  // The region's own size in points, placed and stretched into the box; a frame (x, y = minus the trim
  // offset) makes the box the untrimmed size.
  const double fullW = texture_->width(), fullH = texture_->height();
  double left = 0, top = 0, right = region.width / scale, bottom = region.height / scale;
  if (const auto& frame = texture_->frame()) {
    left = -frame->x;
    top = -frame->y;
    right += left;
    bottom += top;
  }
  const double sx = fullW != 0 ? quadWidth() / fullW : 0, sy = fullH != 0 ? quadHeight() / fullH : 0;
  const double xs[] = {left, right, left, right}, ys[] = {top, top, bottom, bottom};
  const double u0 = region.x / data.width, u1 = (region.x + region.width) / data.width;
  const double v0 = region.y / data.height, v1 = (region.y + region.height) / data.height;
  const double us[] = {u0, u1, u0, u1}, vs[] = {v0, v0, v1, v1};
  for (int i = 0; i < 4; ++i) {
    MeshVertex& v = mesh.vertices[i];
    v.x = static_cast<float>(xs[i] * sx);
    v.y = static_cast<float>(ys[i] * sy);
    v.u = static_cast<float>(us[i]);
    v.v = static_cast<float>(vs[i]);
  }
  mesh.texture = texture_->data().get();
  mesh.smoothing = smoothing_;
  return mesh;
}

} // namespace engine

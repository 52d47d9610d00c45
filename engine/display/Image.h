#pragma once

#include "engine/display/Quad.h"

#include <cstdint>
#include <limits>
#include <memory>

namespace engine {

// A texture drawn in a box of its size; the colour tints it (white leaves it as it is). A texture with a frame
// draws its trimmed region inside the untrimmed box. A disposed texture draws nothing.
class Image : public Quad {
public:
  explicit Image(std::shared_ptr<Texture> texture);

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  // Keeps the box; call readjustSize to take the new texture's size.
  void setTexture(std::shared_ptr<Texture> texture);
  void readjustSize();
  bool smoothing() const { return smoothing_; }
  void setSmoothing(bool smoothing);

  void drawQuads(MeshSink& sink) override;

private:
  QuadMesh mesh() const;

  // What a draw reads, first: two cache lines.
  std::uint64_t meshVersion_ = std::numeric_limits<std::uint64_t>::max();
  QuadMesh mesh_;
  std::shared_ptr<Texture> texture_;
  bool smoothing_ = true;
};

} // namespace engine

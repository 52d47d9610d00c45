#pragma once

#include "engine/display/Texture.h"

#include <array>
#include <cstdint>
#include <memory>

namespace engine {

enum class BlendMode { Auto, Normal, Add, Multiply, None };

struct MeshVertex {
  float x = 0;
  float y = 0;
  float u = 0;
  float v = 0;
  std::uint32_t color = 0xFFFFFF;
  float alpha = 1;
};

// One textured (or plain) quad in its object's coordinates. Corners: 0 top-left, 1 top-right, 2 bottom-left,
// 3 bottom-right. `texture` points at the owning Texture's data handle and lives as long as the object.
struct QuadMesh {
  std::array<MeshVertex, 4> vertices;
  const std::shared_ptr<TextureData>* texture = nullptr;
  bool smoothing = true;
};

// What a leaf hands its quads to while the tree is drawn.
class MeshSink {
public:
  virtual ~MeshSink() = default;
  virtual void add(const QuadMesh& quad) = 0;
};

} // namespace engine

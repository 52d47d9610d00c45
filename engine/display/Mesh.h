#pragma once

#include "engine/display/Texture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace engine {

enum class BlendMode { Auto, Normal, Add, Multiply, None };

// std::lround of a value from 0 to INT_MAX, without the library call that would otherwise run for every vertex of
// every frame. The fraction of a double is exact, so this is the rounding std::lround does (halves up).
inline int roundHalfUp(double v) {
  const int whole = static_cast<int>(v);
  return whole + (v - whole >= 0.5 ? 1 : 0);
}

// A 0..1 value as a byte: std::lround(std::clamp(v, 0.0, 1.0) * 255), NaN as 0.
inline std::uint8_t unitToByte(double v) {
  if (!(v > 0))
    return 0;
  return static_cast<std::uint8_t>(roundHalfUp(std::min(v, 1.0) * 255));
}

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
  // Set by makers whose four corners share one colour and alpha, so the renderer converts it once.
  bool oneColor = false;
};

// What a leaf hands its quads to while the tree is drawn.
class MeshSink {
public:
  virtual ~MeshSink() = default;
  virtual void add(const QuadMesh& quad) = 0;
  // Several at once, as particles come: a run that shares a texture is bound once.
  virtual void addAll(std::span<const QuadMesh> quads) {
    for (const QuadMesh& quad : quads)
      add(quad);
  }
};

} // namespace engine

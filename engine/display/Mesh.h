#pragma once

#include "engine/display/Geometry.h"
#include "engine/display/Texture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

namespace engine {

enum class BlendMode { Auto, Normal, Add, Multiply, None };

// std::lround of a value from 0 to INT_MAX, without the library call that would otherwise run for every vertex of
// every frame: adding just under a half carries a fraction of one half or more, and nothing less, over.
inline int roundHalfUp(double v) {
  return static_cast<int>(v + 0.49999999999999994);
}

// A 0..1 value as a byte: std::lround(std::clamp(v, 0.0, 1.0) * 255), NaN as 0.
inline std::uint8_t unitToByte(double v) {
  // In this order NaN becomes 0.
  v = v > 0 ? v : 0;
  v = v < 1 ? v : 1;
  return static_cast<std::uint8_t>(roundHalfUp(v * 255));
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

// A corner as the renderer hands it on: its place on screen, its colour bytes and its texture coordinates.
struct ScreenVertex {
  struct Color {
    std::uint8_t r, g, b, a;
  };
  float x, y;
  Color color;
  float u, v;

  void place(Double2 p) {
    using Float2 = float __attribute__((vector_size(8)));
    const Float2 f = __builtin_convertvector(p, Float2);
    x = f[0];
    y = f[1];
  }
};

// What a leaf hands its quads to while the tree is drawn: a quad at a time in the leaf's own coordinates, or,
// for leaves with many quads of one texture (particles), room in the batch to write them on screen directly.
class MeshSink {
public:
  virtual ~MeshSink() = default;
  virtual void add(const QuadMesh& quad) = 0;
  // From the leaf's space to the screen, and the alpha the leaf is drawn at.
  virtual const Matrix& toScreen() const = 0;
  virtual double alpha() const = 0;
  // Pixels a point of the stage being drawn has on its device (what text is rasterised at).
  virtual double contentScale() const = 0;
  // Room for `count` quads of four corners each (in QuadMesh's corner order), to be written whole; null when the
  // texture cannot be drawn.
  virtual ScreenVertex* quadsOnScreen(const std::shared_ptr<TextureData>& texture, bool smoothing, int count) = 0;
};

} // namespace engine

#pragma once

#include "engine/display/Geometry.h"
#include "engine/display/Texture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace engine {

enum class BlendMode : std::uint8_t { Auto, Normal, Add, Multiply, None };

// The largest double below a half: added before truncating, it carries a fraction of one half or more, and nothing
// less, over.
inline constexpr double kJustUnderHalf = 0.49999999999999994;

// std::lround of a value from 0 to INT_MAX, without the library call that would otherwise run for every vertex of
// every frame.
inline int roundHalfUp(double v) {
  return static_cast<int>(v + kJustUnderHalf);
}

// A 0..1 value as a byte: std::lround(std::clamp(v, 0.0, 1.0) * 255), NaN as 0.
inline std::uint8_t unitToByte(double v) {
  // In this order NaN becomes 0.
  v = v > 0 ? v : 0;
  v = v < 1 ? v : 1;
  return static_cast<std::uint8_t>(roundHalfUp(v * 255));
}

using Int2 = std::int32_t __attribute__((vector_size(8)));

// unitToByte of both lanes at once.
inline Int2 unitsToBytes(Double2 v) {
  const Double2 zero{0, 0}, one{1, 1};
  v = v > zero ? v : zero;
  v = v < one ? v : one;
  return __builtin_convertvector(v * 255.0 + kJustUnderHalf, Int2);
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
// 3 bottom-right. `texture` is the pixels of the object's texture, held by it as long as the object lives.
struct QuadMesh {
  std::array<MeshVertex, 4> vertices;
  const TextureData* texture = nullptr;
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

  using Float2 = float __attribute__((vector_size(8)));

  void place(Double2 p) { store(offsetof(ScreenVertex, x), __builtin_convertvector(p, Float2)); }
  void setTexel(Float2 uv) { store(offsetof(ScreenVertex, u), uv); }

private:
  // Two neighbouring floats in one store rather than two.
  void store(std::size_t offset, Float2 pair) {
    std::memcpy(reinterpret_cast<char*>(this) + offset, &pair, sizeof pair);
  }
};

static_assert(offsetof(ScreenVertex, y) == offsetof(ScreenVertex, x) + 4 &&
              offsetof(ScreenVertex, v) == offsetof(ScreenVertex, u) + 4);

// Four 0..1 channels (red and green, blue and alpha) as colour bytes, each as unitToByte makes it.
inline ScreenVertex::Color colorBytes(Double2 rg, Double2 ba) {
  static_assert(std::endian::native == std::endian::little);
  // Two bytes in the low ends of two 32-bit lanes: the second one moves from bit 32 down to bit 8.
  const auto pair = [](Double2 channels) {
    const Int2 bytes = unitsToBytes(channels);
    std::uint64_t lanes;
    std::memcpy(&lanes, &bytes, sizeof lanes);
    return static_cast<std::uint32_t>(lanes | lanes >> 24);
  };
  const std::uint32_t packed = pair(rg) | pair(ba) << 16;
  ScreenVertex::Color color;
  std::memcpy(&color, &packed, sizeof color);
  return color;
}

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
  virtual ScreenVertex* quadsOnScreen(const TextureData& texture, bool smoothing, int count) = 0;
};

} // namespace engine

#pragma once

#include "engine/display/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

// 2D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // This transform followed by `then`.
  Matrix followedBy(const Matrix& then) const {
    return {then.a * a + then.c * b,
            then.b * a + then.d * b,
            then.a * c + then.c * d,
            then.b * c + then.d * d,
            then.a * tx + then.c * ty + then.tx,
            then.b * tx + then.d * ty + then.ty};
  }
  // Matrix::translation(x, y).followedBy(*this), without the products by one and zero.
  Matrix afterMoving(double x, double y) const { return {a, b, c, d, a * x + c * y + tx, b * x + d * y + ty}; }
  Matrix inverted() const {
    const double det = a * d - b * c;
    if (det == 0)
      return {0, 0, 0, 0, -tx, -ty};
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
  }
  static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
};

// Two doubles that the compiler keeps in one vector register (SSE2 on x86-64, NEON on arm64): the loops that
// move every corner of a frame through a matrix take x and y at once. A GCC and Clang extension.
using Double2 = double __attribute__((vector_size(16)));

// A matrix as its columns, for Double2 points: where (1, 0) and (0, 1) go, and the translation.
struct PointTransform {
  Double2 x, y, t;

  explicit PointTransform(const Matrix& m) : x{m.a, m.b}, y{m.c, m.d}, t{m.tx, m.ty} {}
  Double2 apply(double px, double py) const { return x * px + y * py + t; }
};

inline bool contains(const Rectangle& r, Point p) {
  return p.x >= r.x && p.y >= r.y && p.x < r.x + r.width && p.y < r.y + r.height;
}

// The axis-aligned box around `r` transformed by `m`.
inline Rectangle transformedBounds(const Matrix& m, const Rectangle& r) {
  const Point corners[] = {m.apply({r.x, r.y}), m.apply({r.x + r.width, r.y}), m.apply({r.x, r.y + r.height}),
                           m.apply({r.x + r.width, r.y + r.height})};
  double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Point& p : corners) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

inline Rectangle united(const Rectangle& r, const Rectangle& s) {
  const double left = std::min(r.x, s.x), top = std::min(r.y, s.y);
  const double right = std::max(r.x + r.width, s.x + s.width), bottom = std::max(r.y + r.height, s.y + s.height);
  return {left, top, right - left, bottom - top};
}

} // namespace engine

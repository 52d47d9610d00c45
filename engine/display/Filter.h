#pragma once

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

namespace engine {

// Filters are plain data; the renderer draws the filtered object once into pixels, runs applyFilter on the
// CPU and keeps the result until the object or its filters change. Distances and blur radii are in points;
// `resolution` scales the pixels the filter works on (0.5 = half).
struct BlurFilter {
  double blurX = 1;
  double blurY = 1;
  double resolution = 1;
  bool operator==(const BlurFilter&) const = default;
};

struct GlowFilter {
  std::uint32_t color = 0xFFFF00;
  double alpha = 1;
  double blur = 1;
  double resolution = 1;
  bool operator==(const GlowFilter&) const = default;
};

struct DropShadowFilter {
  double distance = 4;
  double angle = 0.785; // radians, clockwise from the x axis
  std::uint32_t color = 0x000000;
  double alpha = 0.5;
  double blur = 1;
  double resolution = 1;
  bool operator==(const DropShadowFilter&) const = default;
};

// A 4x5 matrix over (r, g, b, a) in 0..255 with offsets in the fifth column. The helpers concatenate onto the
// current matrix, so they can be chained.
struct ColorMatrixFilter {
  std::array<double, 20> matrix = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
  double resolution = 1;

  ColorMatrixFilter& tint(std::uint32_t color, double amount = 1);
  // -1 (black) .. 1 (white).
  ColorMatrixFilter& adjustBrightness(double value);
  // -1 (grey) .. 1 (twice as saturated).
  ColorMatrixFilter& adjustSaturation(double value);
  // -1 .. 1, a half turn either way.
  ColorMatrixFilter& adjustHue(double value);
  ColorMatrixFilter& adjustContrast(double value);
  ColorMatrixFilter& concat(const std::array<double, 20>& other);
  bool operator==(const ColorMatrixFilter&) const = default;
};

using Filter = std::variant<BlurFilter, GlowFilter, DropShadowFilter, ColorMatrixFilter>;

// Straight-alpha RGBA pixels with the offset of their top-left pixel from the object's origin (in pixels).
struct FilterImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  int originX = 0;
  int originY = 0;
};

// Pixels needed around the object's box so that the filter's output is not cut, at `pixelsPerPoint`.
int filterPadding(const Filter& filter, double pixelsPerPoint);
double filterResolution(const Filter& filter);
// `image` is at `pixelsPerPoint`; the result keeps its size (padding is the caller's, from filterPadding).
FilterImage applyFilter(const FilterImage& image, const Filter& filter, double pixelsPerPoint);

} // namespace engine

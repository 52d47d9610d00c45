/*
 * Runs one display filter over a straight-alpha RGBA image on the CPU and returns a new image of
 * the same size. applyFilter picks the routine by the variant's type: blur, glow and drop shadow
 * go through the same three-pass box blur, while a colour matrix maps each pixel on its own. The
 * blur drops whatever leaves the image, so the caller first pads it by filterPadding, using the
 * same pixelsPerPoint for both calls. The ColorMatrixFilter helpers each build a 4x5 matrix and
 * fold it into the current one through concat.
 */
#include "engine/display/Filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// The weights sum to 1, which is why the saturation and hue matrices leave greys unchanged.
constexpr double kLumaR = 0.299, kLumaG = 0.587, kLumaB = 0.114;

// Three box passes approximate a Gaussian; each pass spreads a pixel by `boxRadius`.
int boxRadius(double blur, double pixelsPerPoint) {
  const double pixels = blur * pixelsPerPoint;
  // A positive blur gets at least radius 1, so a tiny one still shows: 0.4 pixels would otherwise
  // round to 0.
  return pixels <= 0 ? 0 : std::max(1, static_cast<int>(std::lround(pixels / 2)));
}

// Averages each row or column with a running sum, so the cost per pixel does not grow with the
// radius.
void boxPass(std::vector<float>& plane, int width, int height, int radius, bool horizontal) {
  if (radius <= 0)
    return;
  const int length = horizontal ? width : height, lines = horizontal ? height : width;
  // The plane is overwritten in place, but the sum must later subtract the original values, so
  // each line is copied first.
  std::vector<float> line(length);
  const float norm = 1.0f / static_cast<float>(2 * radius + 1);
  for (int l = 0; l < lines; ++l) {
    auto at = [&](int i) -> float& {
      return horizontal ? plane[static_cast<std::size_t>(l) * width + i]
                        : plane[static_cast<std::size_t>(i) * width + l];
    };
    for (int i = 0; i < length; ++i)
      line[i] = at(i);
    float sum = 0;
    // The window around index 0. Positions outside count as zero yet norm still divides by the
    // full width, so edges fade: an opaque line at radius 1 starts with 2/3.
    for (int i = -radius; i <= radius; ++i)
      sum += (i >= 0 && i < length) ? line[i] : 0;
    for (int i = 0; i < length; ++i) {
      at(i) = sum * norm;
      // Slides the window from i to i + 1: with radius 2 at i = 5 it covers 3..7, so 3 leaves and
      // 8 enters.
      const int out = i - radius, in = i + radius + 1;
      if (out >= 0)
        sum -= line[out];
      if (in < length)
        sum += line[in];
    }
  }
}

void blurPlane(std::vector<float>& plane, int width, int height, int rx, int ry) {
  for (int pass = 0; pass < 3; ++pass) {
    boxPass(plane, width, height, rx, true);
    boxPass(plane, width, height, ry, false);
  }
}

std::uint8_t toByte(double v) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

FilterImage blurred(const FilterImage& image, double blurX, double blurY, double pixelsPerPoint) {
  const int rx = boxRadius(blurX, pixelsPerPoint), ry = boxRadius(blurY, pixelsPerPoint);
  const std::size_t n = static_cast<std::size_t>(image.width) * image.height;
  // Premultiplied while blurring, so that transparent pixels do not bleed their colour.
  std::vector<float> planes[4];
  for (auto& p : planes)
    p.resize(n);
  // Colour planes hold 0..255 times alpha, the alpha plane 0..1: red 200 at alpha 51 is stored as
  // 40 and 0.2.
  for (std::size_t i = 0; i < n; ++i) {
    const float a = image.rgba[i * 4 + 3] / 255.0f;
    for (int c = 0; c < 3; ++c)
      planes[c][i] = image.rgba[i * 4 + c] * a;
    planes[3][i] = a;
  }
  for (auto& p : planes)
    blurPlane(p, image.width, image.height, rx, ry);
  FilterImage out = image;
  for (std::size_t i = 0; i < n; ++i) {
    const float a = planes[3][i];
    // Dividing by the blurred alpha restores straight colour; where alpha is 0 there is nothing to
    // divide by, so the pixel becomes black.
    for (int c = 0; c < 3; ++c)
      out.rgba[i * 4 + c] = a > 0 ? toByte(planes[c][i] / a) : 0;
    out.rgba[i * 4 + 3] = toByte(a * 255);
  }
  return out;
}

// The object's coverage, moved by (dx, dy) pixels, blurred and painted in one colour; the object on top.
FilterImage shadowed(const FilterImage& image, std::uint32_t color, double alpha, double blur, double dx, double dy,
                     double pixelsPerPoint) {
  const int w = image.width, h = image.height;
  const int r = boxRadius(blur, pixelsPerPoint);
  const int ox = static_cast<int>(std::lround(dx)), oy = static_cast<int>(std::lround(dy));
  std::vector<float> cover(static_cast<std::size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Looks back to the source pixel that lands here after the shift; coverage shifted past the
      // border is lost.
      const int sx = x - ox, sy = y - oy;
      if (sx >= 0 && sy >= 0 && sx < w && sy < h)
        cover[static_cast<std::size_t>(y) * w + x] =
            image.rgba[(static_cast<std::size_t>(sy) * w + sx) * 4 + 3] / 255.0f;
    }
  blurPlane(cover, w, h, r, r);
  const double cr = (color >> 16 & 0xFF), cg = (color >> 8 & 0xFF), cb = (color & 0xFF);
  FilterImage out = image;
  for (std::size_t i = 0; i < cover.size(); ++i) {
    // An alpha above 1 strengthens a faint glow, up to full opacity: coverage 0.25 at alpha 2
    // gives 0.5.
    const double sa = image.rgba[i * 4 + 3] / 255.0, ga = std::min(1.0, cover[i] * alpha);
    // The object lies over the shadow: with sa and ga both 0.5, the shadow adds 0.25 and a is
    // 0.75. Dividing by a below returns to straight alpha, so white over black gives 170.
    const double a = sa + ga * (1 - sa);
    const double bottom = ga * (1 - sa);
    for (int c = 0; c < 3; ++c) {
      const double shadow = c == 0 ? cr : c == 1 ? cg : cb;
      out.rgba[i * 4 + c] = a > 0 ? toByte((image.rgba[i * 4 + c] * sa + shadow * bottom) / a) : 0;
    }
    out.rgba[i * 4 + 3] = toByte(a * 255);
  }
  return out;
}

FilterImage colorTransformed(const FilterImage& image, const std::array<double, 20>& m) {
  FilterImage out = image;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    const double in[4] = {static_cast<double>(image.rgba[i]), static_cast<double>(image.rgba[i + 1]),
                          static_cast<double>(image.rgba[i + 2]), static_cast<double>(image.rgba[i + 3])};
    for (int row = 0; row < 4; ++row) {
      const double* k = &m[row * 5];
      out.rgba[i + row] = toByte(k[0] * in[0] + k[1] * in[1] + k[2] * in[2] + k[3] * in[3] + k[4]);
    }
  }
  return out;
}

} // namespace

// The current matrix acts first, then `other`, so the order of chained helpers matters. Nothing is
// clamped between steps; only toByte limits the final value.
ColorMatrixFilter& ColorMatrixFilter::concat(const std::array<double, 20>& other) {
  std::array<double, 20> result{};
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 5; ++col) {
      // The offset column also carries the other matrix's own offset: brightness 0.5 then contrast
      // -0.5 gives 64 + 0.5 * 127.5 = 127.75.
      double v = col == 4 ? other[row * 5 + 4] : 0;
      for (int k = 0; k < 4; ++k)
        v += other[row * 5 + k] * matrix[k * 5 + col];
      result[row * 5 + col] = v;
    }
  }
  matrix = result;
  return *this;
}

// Blends each pixel with its luma painted in `color`: grey 100 tinted half with 0xFF0000 becomes
// (100, 50, 50). Amount 0 changes nothing.
ColorMatrixFilter& ColorMatrixFilter::tint(std::uint32_t color, double amount) {
  const double r = (color >> 16 & 0xFF) / 255.0, g = (color >> 8 & 0xFF) / 255.0, b = (color & 0xFF) / 255.0;
  const double q = 1 - amount, rA = amount * r, gA = amount * g, bA = amount * b;
  return concat({q + rA * kLumaR,
                 rA * kLumaG,
                 rA * kLumaB,
                 0,
                 0,
                 gA * kLumaR,
                 q + gA * kLumaG,
                 gA * kLumaB,
                 0,
                 0,
                 bA * kLumaR,
                 bA * kLumaG,
                 q + bA * kLumaB,
                 0,
                 0,
                 0,
                 0,
                 0,
                 1,
                 0});
}

ColorMatrixFilter& ColorMatrixFilter::adjustBrightness(double value) {
  const double o = value * 255;
  return concat({1, 0, 0, 0, o, 0, 1, 0, 0, o, 0, 0, 1, 0, o, 0, 0, 0, 1, 0});
}

ColorMatrixFilter& ColorMatrixFilter::adjustSaturation(double value) {
  // At -1, s is 0 and all three rows become the luma weights, which gives grey; at 0 the matrix is
  // the identity.
  const double s = value + 1, inv = 1 - s;
  const double r = inv * kLumaR, g = inv * kLumaG, b = inv * kLumaB;
  return concat({r + s, g, b, 0, 0, r, g + s, b, 0, 0, r, g, b + s, 0, 0, 0, 0, 0, 1, 0});
}

ColorMatrixFilter& ColorMatrixFilter::adjustHue(double value) {
  // In each row the cosine factors sum to zero, as do the sine factors (0.143 + 0.14 - 0.283), so
  // greys keep their value at any angle.
  const double angle = value * std::numbers::pi, c = std::cos(angle), s = std::sin(angle);
  return concat({kLumaR + c * (1 - kLumaR) + s * -kLumaR,
                 kLumaG + c * -kLumaG + s * -kLumaG,
                 kLumaB + c * -kLumaB + s * (1 - kLumaB),
                 0,
                 0,
                 kLumaR + c * -kLumaR + s * 0.143,
                 kLumaG + c * (1 - kLumaG) + s * 0.14,
                 kLumaB + c * -kLumaB + s * -0.283,
                 0,
                 0,
                 kLumaR + c * -kLumaR + s * -(1 - kLumaR),
                 kLumaG + c * -kLumaG + s * kLumaG,
                 kLumaB + c * (1 - kLumaB) + s * kLumaB,
                 0,
                 0,
                 0,
                 0,
                 0,
                 1,
                 0});
}

ColorMatrixFilter& ColorMatrixFilter::adjustContrast(double value) {
  // The offset keeps 128 fixed while other values move away from or towards it: at 0.5, s is 1.5
  // and o is -64, so 200 becomes 236.
  const double s = value + 1, o = 128 * (1 - s);
  return concat({s, 0, 0, 0, o, 0, s, 0, 0, o, 0, 0, s, 0, o, 0, 0, 0, 1, 0});
}

// Three passes reach three radii, and one number serves all sides. A shadow adds its whole
// distance whatever the angle: the default one needs 3 + 4 = 7 at one pixel per point. A new
// filter kind would fall through to 0.
int filterPadding(const Filter& filter, double pixelsPerPoint) {
  return std::visit(
      [&](const auto& f) -> int {
        using F = std::decay_t<decltype(f)>;
        if constexpr (std::is_same_v<F, BlurFilter>)
          return 3 * std::max(boxRadius(f.blurX, pixelsPerPoint), boxRadius(f.blurY, pixelsPerPoint));
        else if constexpr (std::is_same_v<F, GlowFilter>)
          return 3 * boxRadius(f.blur, pixelsPerPoint);
        else if constexpr (std::is_same_v<F, DropShadowFilter>)
          return 3 * boxRadius(f.blur, pixelsPerPoint) +
                 static_cast<int>(std::ceil(std::abs(f.distance) * pixelsPerPoint));
        else
          return 0;
      },
      filter);
}

double filterResolution(const Filter& filter) {
  return std::visit([](const auto& f) { return f.resolution; }, filter);
}

// A glow is a shadow without offset. The last branch takes whatever remains, so a new filter kind
// needs its own branch before it unless it has a `matrix`.
FilterImage applyFilter(const FilterImage& image, const Filter& filter, double pixelsPerPoint) {
  return std::visit(
      [&](const auto& f) -> FilterImage {
        using F = std::decay_t<decltype(f)>;
        if constexpr (std::is_same_v<F, BlurFilter>)
          return blurred(image, f.blurX, f.blurY, pixelsPerPoint);
        else if constexpr (std::is_same_v<F, GlowFilter>)
          return shadowed(image, f.color, f.alpha, f.blur, 0, 0, pixelsPerPoint);
        else if constexpr (std::is_same_v<F, DropShadowFilter>)
          return shadowed(image, f.color, f.alpha, f.blur, std::cos(f.angle) * f.distance * pixelsPerPoint,
                          std::sin(f.angle) * f.distance * pixelsPerPoint, pixelsPerPoint);
        else
          return colorTransformed(image, f.matrix);
      },
      filter);
}

} // namespace engine

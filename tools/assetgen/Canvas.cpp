/*
 * Builds shapes as signed distance functions and paints them with soft edges. The Region factories
 * and combinators return closures that hold copies of their inputs, so a region stays usable after
 * its sources are gone, and each carries a box that limits where fill() looks. fill() samples the
 * distance at pixel centres and turns it into coverage. fill(), outlined() and place() all reach
 * the surface through blend(), which clips to it and expects four bytes per pixel with alpha last.
 */
#include "tools/assetgen/Canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace assetgen {

namespace {

// std::hypot guards against overflow the art never meets, at several times the cost.
double norm(double x, double y) {
  return std::sqrt(x * x + y * y);
}

// t is the nearest point's place along a-b, clamped to the ends; when a and b coincide it stays 0
// and the result is the distance to a.
double segmentDistance(Point p, Point a, Point b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double length = dx * dx + dy * dy;
  double t = length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0) : 0;
  return norm(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

} // namespace

Region Region::circle(Point c, double r) {
  return {[=](double x, double y) { return norm(x - c.x, y - c.y) - r; }, c.x - r, c.y - r, c.x + r, c.y + r};
}

Region Region::ellipse(Point c, double rx, double ry) {
  return {[=](double x, double y) {
            double nx = (x - c.x) / rx, ny = (y - c.y) / ry;
            double k = norm(nx, ny);
            if (k < 1e-9) {
              return -std::min(rx, ry);
            }
            // Dividing by the gradient turns the unitless k into roughly pixels. With rx = 10 and
            // a point 12 to the right of the centre, k is 1.2 and the gradient 0.1, giving 2.
            double gradient = norm(nx / rx, ny / ry) / k;
            return (k - 1) / gradient;
          },
          c.x - rx, c.y - ry, c.x + rx, c.y + ry};
}

Region Region::box(Point c, double hw, double hh, double radius) {
  radius = std::min({radius, hw, hh});
  return {[=](double x, double y) {
            // With hw = 10, radius = 2 and a point 13 to the right at centre height, qx is 5 and
            // the result 5 - 2 = 3.
            double qx = std::abs(x - c.x) - hw + radius, qy = std::abs(y - c.y) - hh + radius;
            return norm(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
          },
          c.x - hw, c.y - hh, c.x + hw, c.y + hh};
}

Region Region::capsule(Point a, Point b, double r) {
  return {[=](double x, double y) {
            return segmentDistance({x, y}, a, b) - r;
          },
          std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r};
}

Region Region::polygon(std::vector<Point> corners) {
  Region region;
  region.left = region.top = std::numeric_limits<double>::max();
  region.right = region.bottom = std::numeric_limits<double>::lowest();
  for (const Point& p : corners) {
    region.left = std::min(region.left, p.x);
    region.top = std::min(region.top, p.y);
    region.right = std::max(region.right, p.x);
    region.bottom = std::max(region.bottom, p.y);
  }
  region.distance = [corners = std::move(corners)](double x, double y) {
    double nearest = std::numeric_limits<double>::max();
    bool in = false;
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
      const Point& a = corners[i];
      const Point& b = corners[j];
      nearest = std::min(nearest, segmentDistance({x, y}, a, b));
      // Even-odd rule: an edge crossed on the way to the right flips `in`. The first test rules
      // out level edges, so b.y - a.y is not zero in the division.
      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
        in = !in;
      }
    }
    return in ? -nearest : nearest;
  };
  return region;
}

Region Region::star(Point c, double outer, double inner, int points, double turnDegrees) {
  std::vector<Point> corners;
  // Outer and inner corners alternate. Five points turned by -90 start at -90, -54 and -18
  // degrees, and -90 points up because y grows downwards.
  for (int i = 0; i < points * 2; ++i) {
    double angle = (turnDegrees + 180.0 * i / points) * M_PI / 180;
    double r = i % 2 == 0 ? outer : inner;
    corners.push_back({c.x + r * std::cos(angle), c.y + r * std::sin(angle)});
  }
  return polygon(std::move(corners));
}

Region Region::ring(Point c, double r, double thickness) {
  double half = thickness / 2;
  return {[=](double x, double y) { return std::abs(norm(x - c.x, y - c.y) - r) - half; }, c.x - r - half,
          c.y - r - half, c.x + r + half, c.y + r + half};
}

Region Region::grown(double by) const {
  auto inner = distance;
  return {[inner, by](double x, double y) { return inner(x, y) - by; }, left - by, top - by, right + by, bottom + by};
}

Region Region::unite(const Region& other) const {
  auto a = distance, b = other.distance;
  return {[a, b](double x, double y) { return std::min(a(x, y), b(x, y)); }, std::min(left, other.left),
          std::min(top, other.top), std::max(right, other.right), std::max(bottom, other.bottom)};
}

Region Region::cut(const Region& other) const {
  auto a = distance, b = other.distance;
  return {[a, b](double x, double y) { return std::max(a(x, y), -b(x, y)); }, left, top, right, bottom};
}

Region Region::within(const Region& other) const {
  auto a = distance, b = other.distance;
  return {[a, b](double x, double y) { return std::max(a(x, y), b(x, y)); }, std::max(left, other.left),
          std::max(top, other.top), std::min(right, other.right), std::min(bottom, other.bottom)};
}

void Canvas::blend(int x, int y, Colour colour, double coverage) {
  if (x < 0 || y < 0 || x >= surface_.w || y >= surface_.h || coverage <= 0) {
    return;
  }
  auto* pixel = static_cast<std::uint8_t*>(surface_.pixels) + y * surface_.pitch + x * 4;
  // Source over destination with straight alpha: half-covered opaque white over opaque black has a
  // and under at 0.5, and each channel becomes 255 * 0.5 + 0.5 = 128.
  double a = std::min(coverage, 1.0) * colour.a / 255.0;
  double under = pixel[3] / 255.0 * (1 - a);
  double out = a + under;
  if (out <= 0) {
    return;
  }
  const double source[3] = {static_cast<double>(colour.r), static_cast<double>(colour.g),
                            static_cast<double>(colour.b)};
  for (int i = 0; i < 3; ++i) {
    pixel[i] = static_cast<std::uint8_t>((source[i] * a + pixel[i] * under) / out + 0.5);
  }
  pixel[3] = static_cast<std::uint8_t>(out * 255 + 0.5);
}

void Canvas::fill(const Region& region, Colour colour) {
  // One pixel more on each side, as coverage reaches half a pixel past the region's edge.
  int x0 = std::max(0, static_cast<int>(std::floor(region.left - 1)));
  int y0 = std::max(0, static_cast<int>(std::floor(region.top - 1)));
  int x1 = std::min(surface_.w - 1, static_cast<int>(std::ceil(region.right + 1)));
  int y1 = std::min(surface_.h - 1, static_cast<int>(std::ceil(region.bottom + 1)));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      // The distance becomes coverage: 1 from half a pixel inside, 0.5 on the edge, 0 from half a
      // pixel outside.
      blend(x, y, colour, 0.5 - region.distance(x + 0.5, y + 0.5));
    }
  }
}

void Canvas::outlined(const Region& region, Colour colour, Colour edge, double width) {
  // The outline straddles the region's edge, half outside and half inside. It goes first, so that
  // the shrunken fill covers its middle and leaves a band of `width`.
  fill(region.grown(width / 2), edge);
  fill(region.grown(-width / 2), colour);
}

void Canvas::place(SDL_Surface& source, double x, double y, double scale) {
  if (scale <= 0) {
    return;
  }
  int x0 = std::max(0, static_cast<int>(std::floor(x)));
  int y0 = std::max(0, static_cast<int>(std::floor(y)));
  int x1 = std::min(surface_.w, static_cast<int>(std::ceil(x + source.w * scale)));
  int y1 = std::min(surface_.h, static_cast<int>(std::ceil(y + source.h * scale)));
  // Each target pixel averages a 2 x 2 grid of source samples, enough for the down-scaled review sheets.
  for (int ty = y0; ty < y1; ++ty) {
    for (int tx = x0; tx < x1; ++tx) {
      double sum[4] = {0, 0, 0, 0};
      for (int s = 0; s < 4; ++s) {
        // At scale 0.5 and x = 0, target column 3 reads source columns 6 and 7.
        int sx = static_cast<int>((tx + 0.25 + 0.5 * (s % 2) - x) / scale);
        int sy = static_cast<int>((ty + 0.25 + 0.5 * (s / 2) - y) / scale);
        // Samples off the source add nothing yet still count in the division by 4, so the
        // picture's border fades.
        if (sx < 0 || sy < 0 || sx >= source.w || sy >= source.h) {
          continue;
        }
        const auto* p = static_cast<const std::uint8_t*>(source.pixels) + sy * source.pitch + sx * 4;
        double alpha = p[3] / 255.0;
        for (int i = 0; i < 3; ++i) {
          // Weighted by alpha, so the colour stored in clear pixels does not bleed into the
          // average.
          sum[i] += p[i] * alpha;
        }
        sum[3] += alpha;
      }
      if (sum[3] > 0) {
        blend(tx, ty,
              Colour{static_cast<std::uint8_t>(sum[0] / sum[3]), static_cast<std::uint8_t>(sum[1] / sum[3]),
                     static_cast<std::uint8_t>(sum[2] / sum[3]), 255},
              sum[3] / 4);
      }
    }
  }
}

} // namespace assetgen

#pragma once

#include "tools/assetgen/Painter.h"

#include <functional>
#include <vector>

namespace assetgen {

struct Point {
  double x = 0, y = 0;
};

// A region of the plane by its signed distance in pixels (negative inside) and the box that holds it.
struct Region {
  std::function<double(double x, double y)> distance;
  double left = 0, top = 0, right = 0, bottom = 0;

  static Region circle(Point centre, double radius);
  static Region ellipse(Point centre, double rx, double ry);
  // A rectangle of half sizes hw x hh with corners rounded by `radius`.
  static Region box(Point centre, double hw, double hh, double radius = 0);
  // Every point within `radius` of the segment a-b.
  static Region capsule(Point a, Point b, double radius);
  // A convex or concave polygon, its corners in order.
  static Region polygon(std::vector<Point> corners);
  static Region star(Point centre, double outer, double inner, int points, double turnDegrees = -90);
  static Region ring(Point centre, double radius, double thickness);

  Region grown(double by) const;
  Region unite(const Region& other) const;
  Region cut(const Region& other) const;
  Region within(const Region& other) const;
};

// Draws anti-aliased flat regions over an RGBA surface, each blended over what is there.
class Canvas {
public:
  explicit Canvas(SDL_Surface& surface) : surface_(surface) {}

  int width() const { return surface_.w; }
  int height() const { return surface_.h; }
  void fill(const Region& region, Colour colour);
  // The region filled, with an outline `width` pixels wide in `edge` around it.
  void outlined(const Region& region, Colour colour, Colour edge, double width);
  // Copies `source` scaled by `scale` with its top left corner at (x, y), blended over.
  void place(SDL_Surface& source, double x, double y, double scale);
  void blend(int x, int y, Colour colour, double coverage);

private:
  SDL_Surface& surface_;
};

} // namespace assetgen

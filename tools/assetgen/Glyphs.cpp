/*
 * Draws named icons from simple geometry at whatever size is asked for. A table maps each name to
 * a default colour and a drawing function; a lookup picks the entry, builds a Pen with the target
 * square and the colour, and runs the function. The functions work in unit coordinates, v growing
 * downwards, and the Pen converts these to pixel regions and paints them in call order, so later
 * parts cover earlier ones. Overlapping parts meant to look like one piece are united before
 * drawing, because each outlined draw gets its own edge.
 */
#include "tools/assetgen/Glyphs.h"

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace assetgen {

namespace {

// Glyph space runs from -1 to 1 across the square; Pen maps it to pixels and draws outlined parts.
struct Pen {
  Canvas& canvas;
  Point centre;
  double half;
  // The caller's colour or the table's default. Parts filled with a fixed colour, such as the red
  // strokes, ignore it.
  Colour colour;

  // With centre (50, 50) and half 20, (0.5, -0.5) lands on pixel (60, 40): negative v is up.
  Point at(double u, double v) const { return {centre.x + u * half, centre.y + v * half}; }
  double len(double k) const { return k * half; }
  // The outline scales with the glyph but never gets thinner than 1.2 pixels: half 27 gives 3,
  // while half 9 would give 1 and is raised.
  double edge() const { return std::max(1.2, half / 9); }
  void draw(const Region& region, Colour fill) const { canvas.outlined(region, fill, fill.mixed(-0.65), edge()); }
  void draw(const Region& region) const { draw(region, colour); }
  void flat(const Region& region, Colour fill) const { canvas.fill(region, fill); }

  // hw and hh are half extents, so a box at v 0.3 with hh 0.42 spans -0.12 to 0.72.
  Region box(double u, double v, double hw, double hh, double r = 0) const {
    return Region::box(at(u, v), len(hw), len(hh), len(r));
  }
  Region circle(double u, double v, double r) const { return Region::circle(at(u, v), len(r)); }
  Region ellipse(double u, double v, double rx, double ry) const { return Region::ellipse(at(u, v), len(rx), len(ry)); }
  Region line(double u0, double v0, double u1, double v1, double r) const {
    return Region::capsule(at(u0, v0), at(u1, v1), len(r));
  }
  Region poly(std::initializer_list<std::pair<double, double>> corners) const {
    std::vector<Point> points;
    for (auto [u, v] : corners) {
      points.push_back(at(u, v));
    }
    return Region::polygon(std::move(points));
  }
  Region ring(double u, double v, double r, double t) const { return Region::ring(at(u, v), len(r), len(t)); }
};

const Colour kWhite{250, 250, 250};
const Colour kRed{224, 64, 64};
const Colour kGold{240, 190, 40};

Region speaker(const Pen& p) {
  return p.poly({{-0.75, -0.25}, {-0.4, -0.25}, {0.0, -0.62}, {0.0, 0.62}, {-0.4, 0.25}, {-0.75, 0.25}});
}

Region note(const Pen& p) {
  return p.ellipse(-0.42, 0.5, 0.24, 0.18)
      .unite(p.ellipse(0.42, 0.35, 0.24, 0.18))
      .unite(p.line(-0.22, 0.5, -0.22, -0.45, 0.07))
      .unite(p.line(0.62, 0.35, 0.62, -0.62, 0.07))
      .unite(p.poly({{-0.22, -0.45}, {0.62, -0.66}, {0.62, -0.38}, {-0.22, -0.17}}));
}

// The four gem kinds differ in outline as well as colour, so that they read apart without colour too: a cut
// stone, an emerald, a crystal and the special kind's star stone. Each outline carries a light facet and a shadow.
void drawGem(const Pen& p, Colour colour, const Region& stone, const Region& light, const Region& shade) {
  // The facets come after the outlined stone and have no edge of their own; both shades derive
  // from the stone's colour, so recolouring a gem keeps them matched.
  p.draw(stone, colour);
  p.flat(light, colour.mixed(0.45));
  p.flat(shade, colour.mixed(-0.25));
}

void cutStone(const Pen& p) {
  drawGem(p, p.colour, p.poly({{-0.78, -0.3}, {-0.4, -0.72}, {0.4, -0.72}, {0.78, -0.3}, {0, 0.84}}),
          p.poly({{-0.4, -0.66}, {0.4, -0.66}, {0.62, -0.34}, {-0.62, -0.34}}),
          p.poly({{0.2, -0.28}, {0.6, -0.28}, {0, 0.6}}));
}

void emerald(const Pen& p) {
  drawGem(
      p, p.colour,
      p.poly({{-0.5, -0.8}, {0.5, -0.8}, {0.8, -0.4}, {0.8, 0.4}, {0.5, 0.8}, {-0.5, 0.8}, {-0.8, 0.4}, {-0.8, -0.4}}),
      p.box(-0.2, -0.1, 0.22, 0.5), p.poly({{0.3, -0.55}, {0.55, -0.3}, {0.55, 0.3}, {0.3, 0.55}}));
}

void crystal(const Pen& p) {
  drawGem(p, p.colour, p.poly({{0, -0.92}, {0.5, -0.2}, {0.3, 0.86}, {-0.3, 0.86}, {-0.5, -0.2}}),
          p.poly({{0, -0.8}, {-0.38, -0.2}, {-0.2, 0.7}, {-0.05, 0.7}}),
          p.poly({{0.08, -0.6}, {0.36, -0.2}, {0.2, 0.7}, {0.08, 0.7}}));
}

void starStone(const Pen& p) {
  drawGem(p, p.colour, Region::star(p.at(0, 0), p.len(0.95), p.len(0.45), 4), p.circle(-0.1, -0.1, 0.22),
          p.poly({{0.12, 0.12}, {0.4, 0.1}, {0.12, 0.5}}));
}

// Turns a right-pointing arrowhead about the square's centre. As v grows downwards, a positive
// turn is clockwise on screen: with M_PI / 2 the tip (0.7, 0) goes to (0, 0.7) and points down.
// The corner at (-0.2, 0) lies ahead of the two rear corners and makes the notch.
void chevron(const Pen& p, double turn) {
  double c = std::cos(turn), s = std::sin(turn);
  auto rot = [&](double u, double v) { return std::pair<double, double>{u * c - v * s, u * s + v * c}; };
  auto [ax, ay] = rot(0.7, 0);
  auto [bx, by] = rot(-0.45, -0.7);
  auto [cx, cy] = rot(-0.2, 0);
  auto [dx, dy] = rot(-0.45, 0.7);
  p.draw(p.poly({{ax, ay}, {bx, by}, {cx, cy}, {dx, dy}}));
}

using Draw = std::function<void(const Pen&)>;

// Built on the first call and shared from then on. The map's ordering by name is also the order in
// which names() lists the glyphs.
const std::map<std::string, std::pair<Colour, Draw>>& table() {
  static const std::map<std::string, std::pair<Colour, Draw>> glyphs = {
      {"pause",
       {kWhite,
        [](const Pen& p) { p.draw(p.box(-0.34, 0, 0.17, 0.62, 0.06).unite(p.box(0.34, 0, 0.17, 0.62, 0.06))); }}},
      {"play",
       {kWhite,
        [](const Pen& p) {
          p.draw(p.poly({{-0.45, -0.65}, {0.65, 0}, {-0.45, 0.65}}));
        }}},
      {"soundOn",
       {kWhite,
        [](const Pen& p) {
          // Spans u from 0.05 to 1.15, so clipping to it leaves only the right halves of the
          // rings, as sound waves beside the speaker.
          Region right = p.box(0.6, 0, 0.55, 1);
          p.draw(speaker(p)
                     .unite(p.ring(0.0, 0, 0.38, 0.13).within(right))
                     .unite(p.ring(0.0, 0, 0.68, 0.13).within(right)));
        }}},
      {"soundOff",
       {kWhite,
        [](const Pen& p) {
          p.draw(speaker(p));
          p.draw(p.line(0.3, -0.3, 0.8, 0.3, 0.1).unite(p.line(0.3, 0.3, 0.8, -0.3, 0.1)), kRed);
        }}},
      {"musicOn", {kWhite, [](const Pen& p) { p.draw(note(p)); }}},
      {"musicOff",
       {kWhite,
        [](const Pen& p) {
          p.draw(note(p));
          p.draw(p.line(-0.75, -0.75, 0.75, 0.75, 0.1), kRed);
        }}},
      {"back",
       {kWhite,
        [](const Pen& p) {
          p.draw(p.poly(
              {{-0.8, 0}, {-0.15, -0.6}, {-0.15, -0.22}, {0.75, -0.22}, {0.75, 0.22}, {-0.15, 0.22}, {-0.15, 0.6}}));
        }}},
      {"close",
       {kWhite,
        [](const Pen& p) {
          p.draw(p.line(-0.55, -0.55, 0.55, 0.55, 0.16).unite(p.line(-0.55, 0.55, 0.55, -0.55, 0.16)));
        }}},
      {"lock",
       {Colour{200, 200, 210},
        [](const Pen& p) {
          // The clip box ends at v -0.15 and keeps the ring's upper half as the shackle; two
          // straight legs carry it on down to 0.1.
          p.draw(p.ring(0, -0.2, 0.34, 0.16)
                     .within(p.box(0, -0.6, 1, 0.45))
                     .unite(p.line(-0.34, -0.2, -0.34, 0.1, 0.08))
                     .unite(p.line(0.34, -0.2, 0.34, 0.1, 0.08)));
          // Drawn after the shackle: the body starts at v -0.12 and hides the ends of the legs.
          p.draw(p.box(0, 0.3, 0.55, 0.42, 0.1), kGold);
          p.flat(p.circle(0, 0.22, 0.1).unite(p.box(0, 0.38, 0.05, 0.14)), Colour{70, 50, 20});
        }}},
      {"key",
       {kGold,
        [](const Pen& p) {
          // The shaft covers v -0.1 to 0.1 and the two bits start at 0.08, an overlap that joins
          // them without a gap.
          p.draw(p.ring(-0.45, 0, 0.32, 0.14)
                     .unite(p.box(0.33, 0, 0.47, 0.1))
                     .unite(p.box(0.5, 0.22, 0.07, 0.14))
                     .unite(p.box(0.7, 0.22, 0.07, 0.14)));
        }}},
      {"star", {kGold, [](const Pen& p) { p.draw(Region::star(p.at(0, 0.05), p.len(0.95), p.len(0.42), 5)); }}},
      {"coin",
       {kGold,
        [](const Pen& p) {
          p.draw(p.circle(0, 0, 0.85));
          p.flat(p.ring(0, 0, 0.6, 0.1), p.colour.mixed(-0.25));
          p.flat(p.box(0, 0, 0.12, 0.36, 0.06), p.colour.mixed(0.5));
        }}},
      {"gem_red", {Colour{224, 54, 74}, cutStone}},
      {"gem_green", {Colour{60, 200, 100}, emerald}},
      {"gem_blue", {Colour{60, 140, 232}, crystal}},
      {"gem_purple", {Colour{170, 80, 230}, starStone}},
      {"cup",
       {kGold,
        [](const Pen& p) {
          p.draw(p.ring(-0.55, -0.35, 0.26, 0.1).unite(p.ring(0.55, -0.35, 0.26, 0.1)));
          // The ellipse reaches from v -0.95 to 0.05; clipping at -0.65 takes off the top and
          // leaves a flat rim. The bowl covers the inner sides of the handles drawn before it.
          p.draw(p.ellipse(0, -0.45, 0.55, 0.5).within(p.box(0, -0.3, 1, 0.35)));
          p.draw(p.box(0, 0.32, 0.1, 0.3).unite(p.box(0, 0.72, 0.45, 0.12, 0.05)));
          p.flat(p.box(-0.25, -0.4, 0.08, 0.18), p.colour.mixed(0.5));
        }}},
      {"energy",
       {Colour{250, 220, 60},
        [](const Pen& p) {
          p.draw(p.poly({{0.2, -0.9}, {-0.55, 0.12}, {-0.05, 0.12}, {-0.22, 0.9}, {0.55, -0.16}, {0.05, -0.16}}));
        }}},
      {"chest",
       {Colour{160, 100, 50},
        [](const Pen& p) {
          p.draw(p.box(0, 0.28, 0.78, 0.45, 0.06));
          p.draw(p.box(0, -0.3, 0.78, 0.28, 0.22), p.colour.mixed(0.15));
          // Covers v -0.11 to 0.03 and so hides the lid's lower edge at -0.02; the lock plate goes
          // on last.
          p.flat(p.box(0, -0.04, 0.78, 0.07), kGold);
          p.draw(p.box(0, 0.04, 0.13, 0.17, 0.04), kGold);
        }}},
      {"slot",
       {kWhite,
        [](const Pen& p) {
          // Cutting 0.6 out of 0.78 leaves a frame 0.18 thick around an empty middle for the plus
          // sign.
          p.draw(p.box(0, 0, 0.78, 0.78, 0.22).cut(p.box(0, 0, 0.6, 0.6, 0.12)));
          p.draw(p.box(0, 0, 0.1, 0.36).unite(p.box(0, 0, 0.36, 0.1)));
        }}},
      {"info",
       {Colour{60, 130, 220},
        [](const Pen& p) {
          p.draw(p.circle(0, 0, 0.86));
          p.flat(p.circle(0, -0.45, 0.12).unite(p.box(0, 0.2, 0.1, 0.36, 0.04)), kWhite);
        }}},
      {"alert",
       {Colour{240, 200, 40},
        [](const Pen& p) {
          p.draw(p.poly({{0, -0.88}, {0.92, 0.75}, {-0.92, 0.75}}));
          p.flat(p.box(0, -0.08, 0.09, 0.34, 0.04).unite(p.circle(0, 0.48, 0.1)), Colour{60, 30, 20});
        }}},
      {"tick",
       {Colour{70, 200, 90},
        [](const Pen& p) {
          p.draw(p.line(-0.62, 0.02, -0.15, 0.52, 0.15).unite(p.line(-0.15, 0.52, 0.7, -0.55, 0.15)));
        }}},
      {"heart",
       {Colour{230, 60, 90},
        [](const Pen& p) {
          // At v -0.08 the lobes reach u 0.71, almost the triangle's corner at 0.72, so its sides
          // continue the curves without a visible step.
          p.draw(p.circle(-0.34, -0.22, 0.4)
                     .unite(p.circle(0.34, -0.22, 0.4))
                     .unite(p.poly({{-0.72, -0.08}, {0.72, -0.08}, {0, 0.82}})));
        }}},
      {"tooth",
       {kWhite,
        [](const Pen& p) {
          p.draw(p.poly({{-0.55, -0.65},
                         {0.55, -0.65},
                         {0.55, -0.05},
                         {0.3, 0.75},
                         {0.06, 0.15},
                         {-0.06, 0.15},
                         {-0.3, 0.75},
                         {-0.55, -0.05}}));
        }}},
      {"fist",
       {Colour{230, 180, 130},
        [](const Pen& p) {
          Region hand = p.box(0, 0.15, 0.58, 0.5, 0.25);
          for (int i = 0; i < 4; ++i) {
            // Knuckle centres fall at u -0.42, -0.14, 0.14 and 0.42. The radius 0.17 exceeds half
            // the 0.28 spacing, so neighbours overlap into one row.
            hand = hand.unite(p.circle(-0.42 + 0.28 * i, -0.38, 0.17));
          }
          p.draw(hand.unite(p.line(-0.62, 0.05, -0.2, 0.25, 0.14)));
        }}},
      {"paw",
       {Colour{120, 80, 50},
        [](const Pen& p) {
          p.draw(p.ellipse(0, 0.35, 0.45, 0.36));
          p.draw(p.ellipse(-0.62, -0.1, 0.17, 0.22));
          p.draw(p.ellipse(-0.24, -0.5, 0.17, 0.22));
          p.draw(p.ellipse(0.24, -0.5, 0.17, 0.22));
          p.draw(p.ellipse(0.62, -0.1, 0.17, 0.22));
        }}},
      {"cross",
       {Colour{70, 200, 90},
        [](const Pen& p) { p.draw(p.box(0, 0, 0.25, 0.78, 0.06).unite(p.box(0, 0, 0.78, 0.25, 0.06))); }}},
      {"shield",
       {Colour{70, 130, 220},
        [](const Pen& p) {
          p.draw(p.poly({{-0.72, -0.72}, {0.72, -0.72}, {0.72, 0.0}, {0, 0.88}, {-0.72, 0.0}}));
          p.flat(p.poly({{-0.1, -0.58}, {0.1, -0.58}, {0.1, 0.6}, {-0.1, 0.6}}), p.colour.mixed(0.4));
        }}},
      {"sword",
       {Colour{210, 215, 230},
        [](const Pen& p) {
          p.draw(p.poly({{-0.12, 0.3}, {-0.12, -0.68}, {0, -0.92}, {0.12, -0.68}, {0.12, 0.3}}));
          // The guard starts at v 0.3, where the blade ends, and the hilt is a second draw because
          // it has its own colour.
          p.draw(p.box(0, 0.38, 0.42, 0.08, 0.04).unite(p.box(0, 0.62, 0.09, 0.2)).unite(p.circle(0, 0.86, 0.11)),
                 Colour{150, 100, 50});
        }}},
      {"drop",
       {Colour{120, 210, 60},
        [](const Pen& p) {
          // At v 0.12 the circle reaches about 0.495 to each side, so the triangle's corners at
          // 0.48 sit inside it and leave no notch.
          p.draw(p.circle(0, 0.28, 0.52).unite(p.poly({{-0.48, 0.12}, {0, -0.88}, {0.48, 0.12}})));
        }}},
      {"spikes",
       {Colour{200, 200, 210},
        [](const Pen& p) {
          // Neighbouring spikes meet at u -0.3 and 0.3 on a common base line; the middle one is
          // taller.
          p.draw(p.poly({{-0.9, 0.65}, {-0.6, -0.7}, {-0.3, 0.65}})
                     .unite(p.poly({{-0.3, 0.65}, {0, -0.85}, {0.3, 0.65}}))
                     .unite(p.poly({{0.3, 0.65}, {0.6, -0.7}, {0.9, 0.65}})));
        }}},
      {"arrowLeft", {kWhite, [](const Pen& p) { chevron(p, M_PI); }}},
      {"arrowRight", {kWhite, [](const Pen& p) { chevron(p, 0); }}},
      {"arrowUp", {kWhite, [](const Pen& p) { chevron(p, -M_PI / 2); }}},
      {"arrowDown", {kWhite, [](const Pen& p) { chevron(p, M_PI / 2); }}},
  };
  return glyphs;
}

} // namespace

void Glyphs::draw(Canvas& canvas, const std::string& name, Point centre, double size, std::optional<Colour> colour) {
  auto found = table().find(name);
  // Checked before anything is drawn, so an unknown name leaves the canvas as it was.
  if (found == table().end()) {
    throw std::invalid_argument("unknown glyph: " + name);
  }
  Pen pen{canvas, centre, size / 2, colour.value_or(found->second.first)};
  found->second.second(pen);
}

std::vector<std::string> Glyphs::names() {
  std::vector<std::string> out;
  for (const auto& [name, glyph] : table()) {
    out.push_back(name);
  }
  return out;
}

} // namespace assetgen

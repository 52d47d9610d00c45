/*
 * Draws one body part or worn extra of a cartoon animal, chosen by name and look number. part()
 * makes a blank surface, turns the look into an accent, a pattern and an outline variant, and
 * hands them as a Part to one drawing function. Those functions place their shapes in fractions of
 * the part's box, so the same drawing serves any size. Later shapes cover earlier ones, so the
 * order of the draw calls decides what lies in front. The animals face right: snouts are at high u
 * and tails join the body at u = 1 of their own box.
 */
#include "tools/assetgen/CreatureArt.h"

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Glyphs.h"

#include <array>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace assetgen {

namespace {

// Accent colours of the looks, picked so that neighbouring looks differ.
const Colour kAccents[] = {{245, 240, 230}, {60, 44, 36},  {232, 190, 60}, {200, 60, 60},
                           {64, 112, 200},  {90, 170, 80}, {160, 90, 200}, {230, 128, 60}};
const Colour kPink{240, 160, 165};
const Colour kDark{40, 30, 30};
const Colour kWhite{250, 250, 250};

enum class Pattern { Plain, Spots, Stripes, Patch };

// Part space runs from 0 to 1 across the part's box; Part maps it to pixels and keeps the look's colours.
struct Part {
  Canvas& canvas;
  double w, h;
  Colour fur;
  Colour accent;
  Pattern pattern;
  int shape; // 0..3, the look's variant of the part's outline

  // On a part of 100 x 50 pixels at(0.5, 0.5) is (50, 25); v grows downwards, and values outside 0
  // to 1 fall outside the box.
  Point at(double u, double v) const { return {u * w, v * h}; }
  // The outline grows with the shorter side, 10 pixels at 260, but stays at 1.5 or more so that it
  // shows on small parts; the floor ends at 39 pixels.
  double edge() const { return std::max(1.5, std::min(w, h) / 26); }
  // Radii scale with their own side, so equal ru and rv look round on a square part alone;
  // circle() scales by the shorter side and stays round.
  Region ellipse(double u, double v, double ru, double rv) const { return Region::ellipse(at(u, v), ru * w, rv * h); }
  Region circle(double u, double v, double r) const { return Region::circle(at(u, v), r * std::min(w, h)); }
  Region box(double u, double v, double hu, double hv, double r = 0) const {
    return Region::box(at(u, v), hu * w, hv * h, r * std::min(w, h));
  }
  Region line(double u0, double v0, double u1, double v1, double r) const {
    return Region::capsule(at(u0, v0), at(u1, v1), r * std::min(w, h));
  }
  // Capsules joint to joint, each as thick as `k` times the radius at its first joint.
  Region chain(std::initializer_list<std::array<double, 3>> joints, double k = 1) const {
    // At least two joints are required, as from[1] is read before the loop. A joint's radius sets
    // the segment that starts there, so the last one's is unused and the callers pass 0.
    const std::array<double, 3>* from = joints.begin();
    Region region = line((*from)[0], (*from)[1], from[1][0], from[1][1], (*from)[2] * k);
    for (const auto* j = from + 1; j + 1 != joints.end(); ++j) {
      region = region.unite(line((*j)[0], (*j)[1], j[1][0], j[1][1], (*j)[2] * k));
    }
    return region;
  }
  Region poly(std::initializer_list<std::pair<double, double>> corners) const {
    std::vector<Point> points;
    for (auto [u, v] : corners) {
      points.push_back(at(u, v));
    }
    return Region::polygon(std::move(points));
  }
  // The outline tone comes from the fur and not from `colour`, so the parts of one animal share it
  // whatever fills them.
  void draw(const Region& region, Colour colour) const { canvas.outlined(region, colour, fur.mixed(-0.62), edge()); }
  void flat(const Region& region, Colour colour) const { canvas.fill(region, colour); }
  // The look's pattern over `base`; `across` runs the stripes across a tall part.
  void patterned(const Region& base, bool across = false) const {
    // Shrunk by the outline's width, so the pattern stays off the inner half of the outline that
    // draw() lays across the edge.
    Region inside = base.grown(-edge());
    switch (pattern) {
    case Pattern::Plain:
      return;
    case Pattern::Spots:
      for (auto [u, v] : {std::pair{0.3, 0.35}, {0.6, 0.55}, {0.42, 0.72}, {0.75, 0.3}}) {
        Point c{base.left + u * (base.right - base.left), base.top + v * (base.bottom - base.top)};
        flat(Region::circle(c, std::min(base.right - base.left, base.bottom - base.top) * 0.11).within(inside), accent);
      }
      return;
    case Pattern::Stripes:
      for (int i = 1; i < 4; ++i) {
        // Three stripes at a quarter, a half and three quarters of the region's box. They are made
        // longer than the region and trimmed by within().
        double t = i / 4.0;
        Region band = across ? Region::box({(base.left + base.right) / 2, base.top + t * (base.bottom - base.top)},
                                           base.right - base.left, (base.bottom - base.top) * 0.06)
                             : Region::box({base.left + t * (base.right - base.left), (base.top + base.bottom) / 2},
                                           (base.right - base.left) * 0.045, base.bottom - base.top);
        flat(band.within(inside), accent);
      }
      return;
    case Pattern::Patch:
      flat(Region::ellipse({base.left + 0.35 * (base.right - base.left), base.top + 0.3 * (base.bottom - base.top)},
                           (base.right - base.left) * 0.3, (base.bottom - base.top) * 0.28)
               .within(inside),
           accent);
      return;
    }
  }
  void eye(double u, double v, double r, Colour iris) const {
    draw(circle(u, v, r), kWhite);
    // Iris and highlight sit right of the white's centre, on the side the snout is on.
    flat(circle(u + r * 0.25, v, r * 0.6), iris);
    flat(circle(u + r * 0.35, v - r * 0.2, r * 0.2), kWhite);
  }
};

// The neck reaches down and back from the head towards the shoulders.
void neck(const Part& p) {
  // Drawn first by the heads that call it, so the skull covers its upper end.
  p.draw(p.line(0.4, 0.66, 0.16, 0.96, 0.17), p.fur);
}

void dogHead(const Part& p) {
  neck(p);
  Region skull = p.ellipse(0.42, 0.52, 0.28, 0.36);
  Region snout = p.box(0.72, 0.64, 0.2, 0.15, 0.14);
  // Variants 1 and 2 have ears behind the skull, drawn before it; those of 0 and 3 hang over it
  // and come after the face.
  if (p.shape == 1) {
    p.draw(p.poly({{0.18, 0.32}, {0.3, 0.0}, {0.44, 0.22}}), p.fur.mixed(-0.25));
  } else if (p.shape == 2) {
    p.draw(p.circle(0.3, 0.18, 0.16), p.fur.mixed(-0.25));
  }
  // United before drawing, so one outline runs around both and no line crosses where they overlap.
  p.draw(skull.unite(snout), p.fur);
  p.patterned(skull);
  p.flat(p.box(0.73, 0.73, 0.17, 0.05, 0.05), p.fur.mixed(0.4));
  p.draw(p.ellipse(0.91, 0.56, 0.06, 0.08), kDark);
  p.eye(0.56, 0.4, 0.08, kDark);
  if (p.shape == 0) {
    p.draw(p.ellipse(0.27, 0.52, 0.1, 0.28), p.fur.mixed(-0.3));
  } else if (p.shape == 3) {
    p.draw(p.line(0.3, 0.28, 0.2, 0.86, 0.09), p.fur.mixed(-0.3));
  }
}

void catHead(const Part& p) {
  neck(p);
  // Added to the v of the ear tips, so a negative value makes taller ears: variant 3 lifts them by
  // 0.06 and variant 2 lowers them by 0.12.
  double tall = p.shape == 3 ? -0.06 : p.shape == 2 ? 0.12 : 0.0;
  Region ears = p.poly({{0.18, 0.36}, {0.24, 0.02 + tall}, {0.44, 0.24}})
                    .unite(p.poly({{0.44, 0.22}, {0.6, 0.0 + tall}, {0.7, 0.32}}));
  p.draw(ears, p.fur);
  p.flat(p.poly({{0.24, 0.3}, {0.26, 0.12 + tall}, {0.37, 0.24}})
             .unite(p.poly({{0.5, 0.22}, {0.59, 0.1 + tall}, {0.64, 0.3}})),
         kPink);
  if (p.shape == 1) {
    p.draw(p.line(0.24, 0.04, 0.22, -0.02, 0.04).unite(p.line(0.6, 0.02, 0.61, -0.04, 0.04)), p.fur.mixed(-0.3));
  }
  Region skull = p.ellipse(0.45, 0.58, 0.3, 0.34);
  p.draw(skull, p.fur);
  p.patterned(skull);
  p.flat(p.ellipse(0.72, 0.7, 0.13, 0.11), p.fur.mixed(0.5));
  p.draw(p.poly({{0.76, 0.58}, {0.84, 0.58}, {0.8, 0.64}}), kPink);
  for (double v : {0.64, 0.72}) {
    p.flat(p.line(0.78, 0.68, 0.99, v, 0.012), kDark);
  }
  p.draw(p.ellipse(0.58, 0.46, 0.07, 0.1), Colour{150, 210, 80});
  p.flat(p.ellipse(0.6, 0.46, 0.015, 0.07), kDark);
}

void ratHead(const Part& p) {
  neck(p);
  double ear = p.shape == 1 ? 0.28 : p.shape == 2 ? 0.18 : 0.23;
  p.draw(p.circle(0.3, 0.26, ear), p.fur.mixed(-0.15));
  p.flat(p.circle(0.3, 0.27, ear * 0.6), kPink);
  if (p.shape == 3) {
    p.draw(p.circle(0.52, 0.18, ear * 0.7), p.fur.mixed(-0.15));
  }
  Region head = p.ellipse(0.4, 0.58, 0.27, 0.3).unite(p.poly({{0.42, 0.3}, {0.96, 0.6}, {0.42, 0.86}}));
  p.draw(head, p.fur);
  p.patterned(head);
  p.draw(p.circle(0.94, 0.6, 0.07), kPink);
  p.draw(p.circle(0.6, 0.48, 0.06), kDark);
  for (double v : {0.5, 0.62, 0.72}) {
    p.flat(p.line(0.84, 0.64, 1.0, v, 0.012), kDark);
  }
}

void turtleHead(const Part& p) {
  // The neck is part of the head's region here, so neck() is not called and the pattern runs over
  // both.
  Region head = p.ellipse(0.58, 0.5, 0.3, 0.3).unite(p.line(0.12, 0.74, 0.45, 0.6, 0.18));
  p.draw(head, p.fur);
  p.patterned(head);
  if (p.shape == 1) {
    p.draw(p.poly({{0.4, 0.24}, {0.5, 0.06}, {0.6, 0.2}, {0.7, 0.04}, {0.78, 0.24}}), p.accent);
  }
  Colour beak = p.fur.mixed(-0.35);
  p.draw(p.shape == 2 ? p.poly({{0.8, 0.5}, {0.99, 0.56}, {0.86, 0.72}})
                      : p.poly({{0.82, 0.55}, {0.96, 0.6}, {0.84, 0.68}}),
         beak);
  p.flat(p.line(0.66, 0.66, 0.86, 0.64, 0.012), kDark);
  p.eye(0.66, 0.42, p.shape == 3 ? 0.13 : 0.1, kDark);
}

void torso(const Part& p, CreatureArt::Animal animal) {
  if (animal == CreatureArt::Animal::Turtle) {
    Colour shell = p.fur.turned(-60).mixed(-0.15);
    p.draw(p.box(0.5, 0.84, 0.46, 0.1, 0.1), p.fur.mixed(0.35));
    // The box spans v from -0.02 to 0.82 and cuts the ellipse flat at the bottom. Variant 2 is the
    // low dome: its top is at 0.78 - 0.56 = 0.22, against 0.06 for the others.
    Region dome = p.ellipse(0.5, 0.78, 0.47, p.shape == 2 ? 0.56 : 0.72).within(p.box(0.5, 0.4, 0.5, 0.42));
    if (p.shape == 1) {
      for (double u : {0.25, 0.5, 0.75}) {
        // Spikes join the dome before it is drawn, so they share its fill and outline.
        dome = dome.unite(p.poly({{u - 0.07, 0.2}, {u, -0.02}, {u + 0.07, 0.2}}).within(p.box(0.5, 0.4, 0.5, 0.42)));
      }
    }
    p.draw(dome, shell);
    for (double u : {0.3, 0.5, 0.7}) {
      // Three pixels whatever the part's size, unlike the insets taken from edge().
      p.flat(p.ellipse(u, 0.46, 0.08, 0.14).within(dome.grown(-3)), shell.mixed(-0.3));
    }
    p.patterned(dome);
    // This rim runs from v = 0.73 to 0.83 and so covers the dome's flat cut at 0.82.
    p.draw(p.box(0.5, 0.78, 0.47, 0.05, 0.05), shell.mixed(0.3));
    if (p.shape == 3) {
      for (double u : {0.14, 0.32, 0.5, 0.68, 0.86}) {
        p.draw(p.circle(u, 0.78, 0.06), Colour{236, 200, 90});
      }
    }
    return;
  }
  // Half the body's height around v = 0.55: variant 1 reaches from 0.11 to 0.99, variant 2 from
  // 0.25 to 0.85.
  double tall = p.shape == 1 ? 0.44 : p.shape == 2 ? 0.3 : 0.38;
  double wide = animal == CreatureArt::Animal::Cat ? 0.44 : 0.47;
  Region body = p.ellipse(0.5, 0.55, wide, tall);
  if (animal == CreatureArt::Animal::Rat) {
    // A second, taller ellipse shifted towards the tail gives the rat its heavier rear.
    body = body.unite(p.ellipse(0.38, 0.55, 0.36, tall + 0.05));
  }
  p.draw(body, p.fur);
  if (p.shape == 3) {
    // A mane of tufts along the back.
    for (double u : {0.3, 0.42, 0.54, 0.66}) {
      p.draw(p.poly({{u - 0.06, 0.24}, {u - 0.02, 0.06}, {u + 0.06, 0.22}}), p.fur.mixed(-0.3));
    }
  }
  // The belly is laid before the pattern, so spots and stripes run over it.
  p.flat(p.ellipse(0.58, 0.78, 0.32, 0.12).within(body.grown(-p.edge())), p.fur.mixed(0.4));
  p.patterned(body);
}

void limb(const Part& p, CreatureArt::Animal animal) {
  bool rat = animal == CreatureArt::Animal::Rat;
  bool turtle = animal == CreatureArt::Animal::Turtle;
  const double thickness[] = {1.0, 1.22, 0.78, 1.0};
  double r = (turtle ? 0.36 : rat ? 0.24 : 0.31) * thickness[p.shape];
  // line() multiplies the radius by the shorter side, so w / min(w, h) turns r into a fraction of
  // the width. With r = 0.31 a limb of 40 x 100 gets 12.4 pixels, one of 100 x 40 gets 31.
  Region leg = p.line(0.5, 0.12, 0.5, 0.78, r * p.w / std::min(p.w, p.h));
  p.draw(leg, p.fur);
  // `across` lays the stripes level instead of lengthwise down the leg.
  p.patterned(leg, true);
  Colour foot = rat ? kPink : p.fur.mixed(-0.2);
  p.draw(p.ellipse(0.58, 0.87, turtle ? 0.48 : 0.42, 0.1), foot);
  // True when exactly one side holds: a turtle has claws except in variant 3, the other animals
  // have them in variant 3 alone and toe lines otherwise.
  if (turtle != (p.shape == 3)) {
    for (double u : {0.62, 0.8, 0.98}) {
      p.draw(p.poly({{u - 0.12, 0.9}, {u + 0.04, 0.94}, {u - 0.1, 0.98}}), kWhite);
    }
  } else {
    for (double u : {0.5, 0.7}) {
      p.flat(p.line(u, 0.84, u, 0.94, 0.03), p.fur.mixed(-0.6));
    }
  }
}

void tail(const Part& p, CreatureArt::Animal animal) {
  switch (animal) {
  case CreatureArt::Animal::Turtle: {
    // The tip's u runs from 0.55 for variant 0 to 0.19 for variant 3, so the stub gets longer with
    // the variant.
    Region stub = p.poly({{0.55 - 0.12 * p.shape, 0.5}, {1.0, 0.2}, {1.0, 0.8}});
    p.draw(stub, p.fur);
    p.patterned(stub);
    return;
  }
  case CreatureArt::Animal::Rat: {
    const double thickness[] = {1.0, 1.4, 0.7, 1.0};
    double k = thickness[p.shape];
    // Variant 3 bends the tip down to 0.8 instead of up to 0.2; variants 1 and 2 change the
    // thickness.
    Region thin =
        p.chain({{1.0, 0.7, 0.12}, {0.6, 0.55, 0.09}, {0.3, 0.5, 0.06}, {0.02, p.shape == 3 ? 0.8 : 0.2, 0}}, k);
    p.draw(thin, kPink);
    p.patterned(thin);
    return;
  }
  case CreatureArt::Animal::Cat: {
    const double thickness[] = {1.0, 1.0, 0.75, 1.35};
    double k = thickness[p.shape];
    Region curve = p.chain({{1.0, 0.72, 0.14}, {0.62, 0.62, 0.13}, {0.3, 0.42, 0.12}, {0.06, 0.14, 0}}, k);
    p.draw(curve, p.fur);
    p.patterned(curve);
    // The circle is clipped to the curve, so it tints the tip without covering the outline.
    p.flat(p.circle(0.06, 0.14, 0.13).within(curve.grown(-p.edge())), p.fur.mixed(p.shape == 1 ? 0.6 : -0.25));
    return;
  }
  case CreatureArt::Animal::Dog:
    break;
  }
  // Variants 0 and 2 share the tapering chain; 2 gets a white tip below.
  Region wag = p.shape == 1   ? p.ellipse(0.45, 0.42, 0.42, 0.34)
               : p.shape == 3 ? p.line(0.98, 0.6, 0.65, 0.4, 0.24)
                              : p.chain({{0.98, 0.66, 0.2}, {0.5, 0.45, 0.17}, {0.06, 0.16, 0}});
  p.draw(wag, p.fur);
  p.patterned(wag);
  if (p.shape == 2) {
    p.flat(p.circle(0.08, 0.18, 0.2).within(wag.grown(-p.edge())), kWhite);
  }
}

void onHead(const Part& p, int kind) {
  Colour gold{236, 190, 50};
  switch (kind) {
  case 0:
    p.draw(p.poly({{0.15, 0.95}, {0.12, 0.25}, {0.32, 0.55}, {0.5, 0.1}, {0.68, 0.55}, {0.88, 0.25}, {0.85, 0.95}}),
           gold);
    p.flat(p.circle(0.5, 0.72, 0.1), p.accent);
    return;
  case 1:
    // The box ends at v = 0.8 and cuts the ellipse level there, where the brim covers the cut.
    p.draw(p.ellipse(0.45, 0.75, 0.32, 0.36).within(p.box(0.5, 0.4, 0.5, 0.4)).unite(p.box(0.68, 0.8, 0.3, 0.08, 0.05)),
           p.accent);
    return;
  case 2:
    p.draw(p.poly({{0.18, 0.95}, {0.08, 0.1}, {0.36, 0.9}}).unite(p.poly({{0.64, 0.9}, {0.92, 0.1}, {0.82, 0.95}})),
           Colour{235, 225, 200});
    p.draw(p.circle(0.5, 0.8, 0.14), p.accent);
    return;
  case 3:
    p.draw(p.poly({{0.5, 0.55}, {0.12, 0.15}, {0.12, 0.95}}).unite(p.poly({{0.5, 0.55}, {0.88, 0.15}, {0.88, 0.95}})),
           p.accent);
    p.draw(p.circle(0.5, 0.55, 0.18), p.accent.mixed(-0.2));
    return;
  case 4:
    // Centred low and cut at v = 0.95, so the star shows as a fan of upward spikes.
    p.draw(Region::star(p.at(0.5, 0.9), p.h * 0.85, p.h * 0.3, 7, -90).within(p.box(0.5, 0.45, 0.5, 0.5)), p.accent);
    return;
  case 5:
    p.draw(p.line(0.35, 0.95, 0.22, 0.3, 0.05).unite(p.line(0.65, 0.95, 0.78, 0.3, 0.05)), kDark);
    p.draw(p.circle(0.22, 0.28, 0.18).unite(p.circle(0.78, 0.28, 0.18)), p.accent);
    return;
  case 6:
    p.draw(p.ellipse(0.5, 0.95, 0.42, 0.8).within(p.box(0.5, 0.45, 0.5, 0.5)), Colour{170, 175, 185});
    p.flat(p.box(0.5, 0.55, 0.06, 0.4), p.accent);
    return;
  default:
    for (auto [u, v] : {std::pair{0.5, 0.25}, {0.3, 0.5}, {0.7, 0.5}, {0.38, 0.8}, {0.62, 0.8}}) {
      // Drawn one at a time, so each petal keeps its own outline; the centre goes on last.
      p.draw(p.circle(u, v, 0.24), p.accent);
    }
    p.draw(p.circle(0.5, 0.55, 0.2), Colour{250, 220, 80});
    return;
  }
}

void onBody(const Part& p, int kind) {
  Colour leather{120, 74, 40};
  switch (kind) {
  case 0:
    p.draw(p.line(0.2, 0.1, 0.8, 0.9, 0.1).unite(p.line(0.2, 0.9, 0.8, 0.1, 0.1)), leather);
    p.draw(p.circle(0.5, 0.5, 0.14), p.accent);
    return;
  case 1:
    p.draw(p.box(0.5, 0.55, 0.46, 0.16, 0.06), leather);
    p.draw(p.box(0.5, 0.55, 0.09, 0.24, 0.04).cut(p.box(0.5, 0.55, 0.04, 0.12)), p.accent);
    return;
  case 2:
    p.draw(p.box(0.6, 0.5, 0.3, 0.44, 0.2), Colour{170, 175, 190});
    p.flat(p.box(0.6, 0.5, 0.2, 0.08, 0.04), p.accent);
    return;
  case 3:
    p.draw(p.box(0.72, 0.3, 0.26, 0.18, 0.15).unite(p.poly({{0.62, 0.35}, {0.78, 0.35}, {0.74, 0.98}, {0.58, 0.9}})),
           p.accent);
    return;
  case 4:
    p.draw(p.box(0.5, 0.6, 0.46, 0.1, 0.05), p.accent.mixed(-0.4));
    for (double u : {0.15, 0.33, 0.5, 0.67, 0.85}) {
      p.draw(p.poly({{u - 0.05, 0.52}, {u, 0.12}, {u + 0.05, 0.52}}), Colour{220, 220, 230});
    }
    return;
  default:
    p.draw(p.line(0.1, 0.05, 0.72, 0.95, 0.09), p.accent);
    p.draw(Region::star(p.at(0.62, 0.6), p.h * 0.26, p.h * 0.11, 5), Colour{236, 190, 50});
    return;
  }
}

void aboveAll(const Part& p, int kind) {
  switch (kind) {
  case 0:
    p.draw(Region::ellipse(p.at(0.5, 0.5), p.w * 0.3, p.h * 0.3)
               .cut(Region::ellipse(p.at(0.5, 0.5), p.w * 0.22, p.h * 0.15)),
           Colour{250, 220, 90});
    p.draw(Region::star(p.at(0.5, 0.2), p.h * 0.22, p.h * 0.08, 4), p.accent);
    return;
  case 1:
    for (auto [u, v, r] : {std::tuple{0.25, 0.55, 0.45}, {0.55, 0.35, 0.32}, {0.78, 0.6, 0.38}}) {
      p.draw(Region::star(p.at(u, v), p.h * r, p.h * r * 0.35, 4), p.accent.mixed(0.3));
    }
    return;
  case 2:
    p.draw(p.circle(0.35, 0.6, 0.36).unite(p.circle(0.55, 0.45, 0.44)).unite(p.circle(0.72, 0.62, 0.32)),
           Colour{235, 240, 250});
    p.flat(p.box(0.55, 0.8, 0.2, 0.06, 0.03), p.accent);
    return;
  case 3:
    for (double side : {-1.0, 1.0}) {
      // One wing mirrored about u = 0.5: side -1 spans 0.44 to 0.04, side 1 spans 0.56 to 0.96.
      double u = 0.5 + side * 0.06, far = 0.5 + side * 0.46;
      p.draw(p.poly({{u, 0.3}, {far, 0.05}, {far, 0.6}, {0.5 + side * 0.32, 0.5}, {0.5 + side * 0.2, 0.8}}),
             p.accent.mixed(-0.35));
    }
    return;
  case 4:
    for (double u : {0.3, 0.5, 0.7}) {
      p.draw(p.circle(u, 0.72, 0.24).unite(p.poly({{u - 0.08, 0.7}, {u, 0.0}, {u + 0.08, 0.7}})), Colour{240, 120, 40});
      p.flat(p.circle(u, 0.76, 0.12), p.accent.mixed(0.3));
    }
    return;
  default:
    for (double u : {0.3, 0.7}) {
      Glyphs::draw(p.canvas, "heart", p.at(u, 0.5), p.h * 0.9, p.accent.mixed(0.1));
    }
    return;
  }
}

} // namespace

CreatureArt::Animal CreatureArt::parse(const std::string& name) {
  if (name == "dog") {
    return Animal::Dog;
  }
  if (name == "cat") {
    return Animal::Cat;
  }
  if (name == "rat") {
    return Animal::Rat;
  }
  if (name == "turtle") {
    return Animal::Turtle;
  }
  throw std::invalid_argument("unknown animal: " + name);
}

// `look` is expected to be 0 or more, as it picks the accent's table entry. Pattern and outline
// together repeat after 16 looks, four patterns to an outline.
Surface CreatureArt::part(const std::string& name, int look, int width, int height) const {
  Surface surface = Painter::blank(width, height);
  Canvas canvas(*surface);
  // Steps of 3 through 8 accents reach all of them in eight looks: 0, 1, 2 and 3 give 1, 4, 7 and
  // 2. look / 8 shifts the next round by one, so look 8 gets 2 where look 0 got 1.
  Part p{canvas,
         static_cast<double>(width),
         static_cast<double>(height),
         fur_,
         kAccents[(look * 3 + 1 + look / 8) % 8],
         static_cast<Pattern>(look % 4),
         (look / 4) % 4};
  int extra = look - 1; // look 0 of an extra is the creature without it
  if (name == "head") {
    switch (animal_) {
    case Animal::Dog:
      dogHead(p);
      break;
    case Animal::Cat:
      catHead(p);
      break;
    case Animal::Rat:
      ratHead(p);
      break;
    case Animal::Turtle:
      turtleHead(p);
      break;
    }
  } else if (name == "body") {
    torso(p, animal_);
  } else if (name == "arm1" || name == "arm2" || name == "leg1" || name == "leg2") {
    limb(p, animal_);
  } else if (name == "tail") {
    tail(p, animal_);
  } else if (name == "on_head") {
    // max() lets look 0 draw kind 0, the same as look 1. Look 9 comes round to kind 0 again,
    // though with another accent.
    onHead(p, std::max(extra, 0) % 8);
  } else if (name == "in_front_of_all") {
    onBody(p, std::max(extra, 0) % 6);
  } else if (name == "above_of_all") {
    aboveAll(p, std::max(extra, 0) % 6);
  } else {
    throw std::invalid_argument("no body part " + name);
  }
  return surface;
}

} // namespace assetgen

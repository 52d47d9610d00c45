/*
 * Paints a cup or a medal in proportions of the picture's width and height and then puts an emblem
 * on it. The branch on the form settles centre and size, which the shared emblem step uses
 * afterwards. Later shapes cover earlier ones, so the order of the calls matters.
 */
#include "tools/assetgen/Trophy.h"

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/CreatureArt.h"
#include "tools/assetgen/Glyphs.h"

#include <algorithm>

namespace assetgen {

Surface paintTrophy(int width, int height, const nlohmann::ordered_json& design) {
  const Colour metal = Colour::parse(design.at("colors")[0].get<std::string>());
  const Colour shade = Colour::parse(design.at("colors")[1].get<std::string>());
  const double w = width, h = height;
  Surface surface = Painter::blank(width, height);
  Canvas canvas(*surface);
  const Colour edge = shade.mixed(-0.5);
  // Outlines grow with the width but keep a minimum: a picture 60 wide gets 2 pixels, one 30 wide
  // gets 1.5.
  const double line = std::max(1.5, w / 30);
  // These two suit the cup; the medal replaces both.
  Point centre{w / 2, h * 0.3};
  double size = std::min(w * 0.55, h * 0.4);
  if (design.value("form", "cup") == "medal") {
    // A medal on its ribbon.
    canvas.outlined(Region::polygon({{w * 0.2, 0}, {w * 0.42, 0}, {w * 0.6, h * 0.45}, {w * 0.42, h * 0.5}}), shade,
                    edge, line);
    canvas.outlined(Region::polygon({{w * 0.58, 0}, {w * 0.8, 0}, {w * 0.58, h * 0.5}, {w * 0.4, h * 0.45}}),
                    shade.mixed(0.25), edge, line);
    centre = {w / 2, h * 0.64};
    size = w * 0.6;
    canvas.outlined(Region::circle(centre, w * 0.44), metal, edge, line);
    canvas.fill(Region::ring(centre, w * 0.36, w * 0.03), metal.mixed(0.4));
  } else {
    // A cup: handles behind the bowl, then the bowl, the stem and the plinth.
    canvas.outlined(Region::ring({w * 0.17, h * 0.28}, w * 0.13, w * 0.05), metal, edge, line);
    canvas.outlined(Region::ring({w * 0.83, h * 0.28}, w * 0.13, w * 0.05), metal, edge, line);
    canvas.outlined(
        Region::ellipse({w / 2, h * 0.1}, w * 0.4, h * 0.48).within(Region::box({w / 2, h * 0.34}, w, h * 0.24)), metal,
        edge, line);
    canvas.fill(Region::box({w / 2, h * 0.12}, w * 0.38, h * 0.02), metal.mixed(0.5));
    canvas.outlined(Region::box({w / 2, h * 0.66}, w * 0.07, h * 0.1), shade, edge, line);
    canvas.outlined(Region::box({w / 2, h * 0.86}, w * 0.36, h * 0.1, w * 0.04), shade, edge, line);
  }
  // The emblem on the bowl.
  const std::string emblem = design.at("emblem").get<std::string>();
  const auto glyphs = Glyphs::names();
  // Glyph names win over animals. "fur" is read only for an animal, so a design with a glyph may
  // leave it out.
  if (std::find(glyphs.begin(), glyphs.end(), emblem) != glyphs.end()) {
    Glyphs::draw(canvas, emblem, centre, size);
  } else {
    // The head at the size the creature's rig gives it.
    const int headWidth = 92, headHeight = 76;
    Surface head = CreatureArt(CreatureArt::parse(emblem), Colour::parse(design.at("fur").get<std::string>()))
                       .part("head", 0, headWidth, headHeight);
    // The scale is the same both ways and fits the head's width to size: at size 46 it is 0.5, and
    // the head becomes 46 by 38. Half of that is taken off the centre to get the corner.
    const double scale = size / headWidth;
    canvas.place(*head, centre.x - headWidth * scale / 2, centre.y - headHeight * scale / 2, scale);
  }
  return surface;
}

} // namespace assetgen

/*
 * Paints a flag design given as JSON onto a blank surface, back to front: stripes first, then the
 * marks in listed order, then a thin frame. Fractions in the design become pixels on the way, and
 * the resulting regions are filled through a canvas over the surface that is returned.
 */
#include "tools/assetgen/Flag.h"

#include "tools/assetgen/Canvas.h"

#include <stdexcept>

namespace assetgen {

namespace {

using Json = nlohmann::ordered_json;

Colour colourOf(const Json& mark) {
  return Colour::parse(mark.at("color").get<std::string>());
}

} // namespace

Surface paintFlag(int width, int height, const Json& design) {
  Surface surface = Painter::blank(width, height);
  Canvas canvas(*surface);
  double w = width, h = height;
  // Turns corner fractions into the centre and half extents that the box takes: (0, 0.25, 1, 0.75)
  // on 300 by 200 pixels gives centre (150, 100) and halves 150 and 50.
  auto rect = [&](double x0, double y0, double x1, double y1) {
    return Region::box({(x0 + x1) / 2 * w, (y0 + y1) / 2 * h}, (x1 - x0) / 2 * w, (y1 - y0) / 2 * h);
  };
  const Json& colours = design.at("colors");
  std::vector<double> weights(colours.size(), 1.0);
  if (design.contains("weights")) {
    weights = design["weights"].get<std::vector<double>>();
  }
  double total = 0;
  for (double weight : weights) {
    total += weight;
  }
  bool across = design.value("stripes", "h") == "h";
  double at = 0;
  for (size_t i = 0; i < colours.size(); ++i) {
    // Weights 1, 2, 1 total 4, so the second stripe runs from 0.25 to 0.75. Fewer weights than
    // colours make at() throw.
    double from = at / total, to = (at + weights.at(i)) / total;
    at += weights[i];
    canvas.fill(across ? rect(0, from, 1, to) : rect(from, 0, to, 1), Colour::parse(colours[i].get<std::string>()));
  }
  for (const Json& mark : design.value("marks", Json::array())) {
    Colour colour = colourOf(mark);
    if (mark.contains("rect")) {
      const Json& r = mark["rect"];
      canvas.fill(rect(r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>()), colour);
    } else if (mark.contains("cross")) {
      double x = mark["cross"][0].get<double>(), y = mark["cross"][1].get<double>();
      double half = mark.at("width").get<double>() / 2;
      std::vector<double> area = mark.value("within", std::vector<double>{0, 0, 1, 1});
      // The width is a fraction of the height; rescaling by h / w makes both arms equally thick in
      // pixels.
      double halfAcross = half * h / w;
      canvas.fill(rect(area[0], y - half, area[2], y + half), colour);
      canvas.fill(rect(x - halfAcross, area[1], x + halfAcross, area[3]), colour);
    } else if (mark.contains("saltire")) {
      double r = mark["saltire"].get<double>() * h / 2;
      canvas.fill(Region::capsule({0, 0}, {w, h}, r).unite(Region::capsule({0, h}, {w, 0}, r)), colour);
    } else if (mark.contains("disc")) {
      Point c{mark["disc"][0].get<double>() * w, mark["disc"][1].get<double>() * h};
      double r = mark.at("radius").get<double>() * h;
      canvas.fill(mark.contains("ring") ? Region::ring(c, r, mark["ring"].get<double>() * h) : Region::circle(c, r),
                  colour);
    } else if (mark.contains("star")) {
      Point c{mark["star"][0].get<double>() * w, mark["star"][1].get<double>() * h};
      double r = mark.at("radius").get<double>() * h;
      canvas.fill(Region::star(c, r, r * 0.4, 5), colour);
    } else if (mark.contains("triangle")) {
      canvas.fill(Region::polygon({{0, 0}, {mark["triangle"].get<double>() * w, h / 2}, {0, h}}), colour);
    } else {
      throw std::runtime_error("unknown flag mark: " + mark.dump());
    }
  }
  Colour frame{30, 30, 40, 200};
  // Cutting out the box shrunk by 1.5 pixels leaves just a rim, drawn last so that no mark covers
  // it.
  canvas.fill(rect(0, 0, 1, 1).cut(rect(0, 0, 1, 1).grown(-1.5)), frame);
  return surface;
}

} // namespace assetgen

#pragma once

#include "tools/assetgen/Canvas.h"

#include <optional>
#include <string>
#include <vector>

namespace assetgen {

// The vector icons of the interface art, each drawn inside a square of `size` around a centre with a dark
// outline so that it reads on any plate. A glyph has a colour of its own; `colour` overrides it.
class Glyphs {
public:
  // Throws std::invalid_argument for a name that is not one of names().
  static void draw(Canvas& canvas, const std::string& name, Point centre, double size,
                   std::optional<Colour> colour = std::nullopt);
  static std::vector<std::string> names();
};

} // namespace assetgen

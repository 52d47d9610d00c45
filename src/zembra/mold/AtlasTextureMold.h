#pragma once

#include "engine/display/Texture.h"
#include "zembra/mold/Json.h"

#include <string>

namespace zembra {

// One image symbol inside an atlas, in atlas pixels.
struct AtlasTextureMold {
  std::string symbol;
  engine::Rectangle bounds;
  double originX = 0, originY = 0;

  static AtlasTextureMold fromJSON(const Json& o);
};

} // namespace zembra

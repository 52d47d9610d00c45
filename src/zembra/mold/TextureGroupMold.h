#pragma once

#include "zembra/mold/AtlasMold.h"
#include "zembra/mold/Json.h"

#include <cstdint>
#include <vector>

namespace zembra {

// The atlases drawn for one content scale.
struct TextureGroupMold {
  std::int32_t scaleFactor = 0;
  std::vector<AtlasMold> atlases;

  static TextureGroupMold fromJSON(const Json& o);
};

} // namespace zembra

#pragma once

#include "zembra/mold/AtlasTextureMold.h"
#include "zembra/mold/Json.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zembra {

struct AtlasMold {
  std::string file;
  std::vector<AtlasTextureMold> textures;

  // The scale at which the atlas's pixels were drawn, from the "@<digits>x" suffix of `file`.
  std::int32_t scaleFactor() const { return extractScaleFactor(file); }

  static std::int32_t extractScaleFactor(std::string_view filename);
  static AtlasMold fromJSON(const Json& o);
};

} // namespace zembra

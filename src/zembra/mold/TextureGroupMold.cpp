/*
 * Reads a texture group's scale factor and its atlases in manifest order; a null list gives no
 * atlases.
 */
#include "zembra/mold/TextureGroupMold.h"

namespace zembra {

TextureGroupMold TextureGroupMold::fromJSON(const Json& o) {
  TextureGroupMold group;
  group.scaleFactor = toInt(require(o, "scaleFactor"));
  for (const auto& atlas : list(require(o, "atlases")))
    group.atlases.push_back(AtlasMold::fromJSON(atlas));
  return group;
}

} // namespace zembra

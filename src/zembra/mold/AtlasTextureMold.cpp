/*
 * Reads one texture entry of an atlas: four numbers from its rect and two from its origin. A
 * missing key or a short array throws.
 */
#include "zembra/mold/AtlasTextureMold.h"

namespace zembra {

AtlasTextureMold AtlasTextureMold::fromJSON(const Json& o) {
  AtlasTextureMold t;
  t.symbol = toText(require(o, "symbol"));
  const Json& rect = require(o, "rect");
  t.bounds = {element(rect, 0), element(rect, 1), element(rect, 2), element(rect, 3)};
  const Json& origin = require(o, "origin");
  t.originX = element(origin, 0);
  t.originY = element(origin, 1);
  return t;
}

} // namespace zembra

/*
 * Reads a layer and derives its length from its last keyframe. Keyframes stay in manifest order,
 * neither sorted nor checked, so the length depends on which one is listed last.
 */
#include "zembra/mold/LayerMold.h"

#include <limits>

namespace zembra {

std::int32_t LayerMold::frames() const {
  if (keyframes.empty())
    return 0;
  // Added in 64 bits, as index 2147483647 with duration 1 would overflow 32. An index of 10 with
  // duration 5 gives 15 frames.
  const std::int64_t end = std::int64_t{keyframes.back().index} + keyframes.back().duration;
  if (end > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  if (end < std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(end);
}

LayerMold LayerMold::fromJSON(const Json& o) {
  LayerMold layer;
  layer.name = toText(require(o, "name"));
  for (const auto& kf : list(require(o, "keyframes")))
    layer.keyframes.push_back(KeyframeMold::fromJSON(kf));
  layer.flipbook = o.contains("flipbook");
  return layer;
}

} // namespace zembra

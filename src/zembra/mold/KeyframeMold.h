#pragma once

#include "zembra/mold/Json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zembra {

// One keyframe of a layer: what the layer shows from `index` for `duration` frames, and how it moves.
struct KeyframeMold {
  std::int32_t index = 0;
  std::int32_t duration = 0;
  std::optional<std::string> ref;
  double x = 0, y = 0;
  double scaleX = 1, scaleY = 1;
  double skewX = 0, skewY = 0;
  double pivotX = 0, pivotY = 0;
  double alpha = 1;
  bool visible = true;
  double ease = 0;
  bool tweened = true;
  std::optional<std::string> label;

  static KeyframeMold fromJSON(const Json& o);
};

} // namespace zembra

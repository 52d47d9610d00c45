#pragma once

#include "zembra/mold/Json.h"
#include "zembra/mold/KeyframeMold.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zembra {

struct LayerMold {
  std::string name;
  std::vector<KeyframeMold> keyframes;
  // The exporter marks flipbook layers by the key alone, so a present false still makes one.
  bool flipbook = false;

  // `index` + `duration` of the last keyframe; 0 without keyframes.
  std::int32_t frames() const;

  static LayerMold fromJSON(const Json& o);
};

} // namespace zembra

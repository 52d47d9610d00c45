#pragma once

#include "zembra/mold/Json.h"
#include "zembra/mold/LayerMold.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zembra {

// The labels of each frame in announcement order. Kept sparse: only frames that carry labels have an entry,
// so a huge frame count in a damaged manifest costs nothing.
using LabelTable = std::map<std::int32_t, std::vector<std::string>>;

struct MovieMold {
  std::string id;
  // Back to front.
  std::vector<LayerMold> layers;
  LabelTable labels;

  // The largest frame count of the layers; 0 without layers.
  std::int32_t frames() const;
  // True when the first layer is a flipbook layer.
  bool flipbook() const;
  void fillLabels();
  // The lowest frame holding `label`, or -1.
  std::int32_t frameOfLabel(const std::string& label) const;

  static MovieMold fromJSON(const Json& o);
};

} // namespace zembra

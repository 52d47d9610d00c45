#pragma once

#include <string>
#include <vector>

// One worn body part: the child of the creature movie "char_mc" named `name` shows `frame`. The far limbs
// ("leg2", "arm2") carry `filter` and are drawn darkened.
struct LookPart {
  std::string name;
  int frame = 0;
  bool filter = false;

  bool operator==(const LookPart&) const = default;
};

// The look every creature starts with: the ten parts in their fixed order, all on frame 0.
inline std::vector<LookPart> startingLook() {
  return {{"leg1", 0, false},        {"arm1", 0, false},    {"tail", 0, false},
          {"body", 0, false},        {"leg2", 0, true},     {"arm2", 0, true},
          {"head", 0, false},        {"on_head", 0, false}, {"in_front_of_all", 0, false},
          {"above_of_all", 0, false}};
}

#pragma once

#include <string>

// One worn body part: the child of the creature movie "char_mc" named `name` shows `frame`. The far limbs
// ("leg2", "arm2") carry `filter` and are drawn darkened.
struct LookPart {
  std::string name;
  int frame = 0;
  bool filter = false;

  bool operator==(const LookPart&) const = default;
};

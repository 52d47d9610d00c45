#include "zembra/mold/KeyframeMold.h"

namespace zembra {

namespace {
// Reads the first two numbers of a pair key such as "loc", when present.
void readPair(const Json& o, const char* key, double& a, double& b) {
  const auto it = o.find(key);
  if (it == o.end() || it->is_null())
    return;
  a = element(*it, 0);
  b = element(*it, 1);
}
} // namespace

KeyframeMold KeyframeMold::fromJSON(const Json& o) {
  KeyframeMold kf;
  kf.index = toInt(require(o, "index"));
  kf.duration = toInt(require(o, "duration"));
  kf.ref = optionalText(o, "ref");
  readPair(o, "loc", kf.x, kf.y);
  readPair(o, "scale", kf.scaleX, kf.scaleY);
  readPair(o, "skew", kf.skewX, kf.skewY);
  readPair(o, "pivot", kf.pivotX, kf.pivotY);
  kf.alpha = numberOr(o, "alpha", 1);
  kf.visible = boolOr(o, "visible", true);
  kf.ease = numberOr(o, "ease", 0);
  kf.tweened = boolOr(o, "tweened", true);
  kf.label = optionalText(o, "label");
  return kf;
}

} // namespace zembra

/*
 * Turns a time ratio into progress through stateless functions, so a plain function pointer is all
 * that a tween has to keep. The basic In and Out shapes are cubics, decaying sine waves and pieces
 * of parabolas. The InOut and OutIn curves are joined from two of these by combined. Text names
 * are mapped to the same functions by byName.
 */
#include "engine/anim/Transitions.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace engine::transitions {

namespace {
// A larger value makes the Back curves swing further outside the range from 0 to 1.
constexpr double kBackOvershoot = 1.70158;
constexpr double kElasticPeriod = 0.3;

// The first curve over the first half of the time, the second over the other half.
double combined(Transition first, Transition second, double ratio) {
  // Each curve is squeezed to half its width and height. For easeInOut, 0.25 gives 0.5 *
  // easeIn(0.5) = 0.0625, and 0.75 gives 0.5 * easeOut(0.5) + 0.5 = 0.9375.
  return ratio < 0.5 ? 0.5 * first(ratio * 2.0) : 0.5 * second(ratio * 2.0 - 1.0) + 0.5;
}
} // namespace

double linear(double ratio) {
  return ratio;
}

double easeIn(double ratio) {
  return ratio * ratio * ratio;
}

double easeOut(double ratio) {
  // This is easeIn turned round its middle, 1 - easeIn(1 - ratio), so 0.5 gives 0.875.
  const double inv = ratio - 1.0;
  return inv * inv * inv + 1.0;
}

double easeInOut(double ratio) {
  return combined(easeIn, easeOut, ratio);
}
double easeOutIn(double ratio) {
  return combined(easeOut, easeIn, ratio);
}

double easeInBack(double ratio) {
  // Negative until the ratio passes about 0.63; at 0.5 it gives about -0.088, a swing backwards
  // before the move.
  return ratio * ratio * ((kBackOvershoot + 1.0) * ratio - kBackOvershoot);
}

double easeOutBack(double ratio) {
  const double inv = ratio - 1.0;
  return inv * inv * ((kBackOvershoot + 1.0) * inv + kBackOvershoot) + 1.0;
}

double easeInOutBack(double ratio) {
  return combined(easeInBack, easeOutBack, ratio);
}
double easeOutInBack(double ratio) {
  return combined(easeOutBack, easeInBack, ratio);
}

double easeInElastic(double ratio) {
  // The ends are returned exactly, because the formula gives about -0.0005 at 0 instead of 0.
  if (ratio == 0.0 || ratio == 1.0)
    return ratio;
  // A shift of a quarter period puts the sine at -1 when the ratio reaches 1, so the curve arrives
  // at 1.
  const double s = kElasticPeriod / 4.0;
  const double inv = ratio - 1.0;
  return -std::pow(2.0, 10.0 * inv) * std::sin((inv - s) * 2.0 * std::numbers::pi / kElasticPeriod);
}

double easeOutElastic(double ratio) {
  // Here it is the end that needs this: at 1 the formula gives about 1.0005.
  if (ratio == 0.0 || ratio == 1.0)
    return ratio;
  const double s = kElasticPeriod / 4.0;
  return std::pow(2.0, -10.0 * ratio) * std::sin((ratio - s) * 2.0 * std::numbers::pi / kElasticPeriod) + 1.0;
}

double easeInOutElastic(double ratio) {
  return combined(easeInElastic, easeOutElastic, ratio);
}
double easeOutInElastic(double ratio) {
  return combined(easeOutElastic, easeInElastic, ratio);
}

double easeInBounce(double ratio) {
  return 1.0 - easeOutBounce(1.0 - ratio);
}

double easeOutBounce(double ratio) {
  // s is p squared, so the first parabola reaches exactly 1 at 1 / p. Each later piece is centred
  // on its own low point and meets its neighbours at 1. For 0.5 the second piece applies: 0.5 -
  // 1.5 / p is about -0.045, which gives about 0.766.
  constexpr double s = 7.5625;
  constexpr double p = 2.75;
  if (ratio < 1.0 / p)
    return s * ratio * ratio;
  if (ratio < 2.0 / p) {
    ratio -= 1.5 / p;
    return s * ratio * ratio + 0.75;
  }
  if (ratio < 2.5 / p) {
    ratio -= 2.25 / p;
    return s * ratio * ratio + 0.9375;
  }
  ratio -= 2.625 / p;
  return s * ratio * ratio + 0.984375;
}

double easeInOutBounce(double ratio) {
  return combined(easeInBounce, easeOutBounce, ratio);
}
double easeOutInBounce(double ratio) {
  return combined(easeOutBounce, easeInBounce, ratio);
}

Transition byName(std::string_view name) {
  struct Named {
    std::string_view name;
    Transition curve;
  };
  static constexpr Named curves[] = {
      {"linear", linear},
      {"easeIn", easeIn},
      {"easeOut", easeOut},
      {"easeInOut", easeInOut},
      {"easeOutIn", easeOutIn},
      {"easeInBack", easeInBack},
      {"easeOutBack", easeOutBack},
      {"easeInOutBack", easeInOutBack},
      {"easeOutInBack", easeOutInBack},
      {"easeInElastic", easeInElastic},
      {"easeOutElastic", easeOutElastic},
      {"easeInOutElastic", easeInOutElastic},
      {"easeOutInElastic", easeOutInElastic},
      {"easeInBounce", easeInBounce},
      {"easeOutBounce", easeOutBounce},
      {"easeInOutBounce", easeInOutBounce},
      {"easeOutInBounce", easeOutInBounce},
  };
  // The match is exact and case-sensitive, and an empty name throws like an unknown one.
  for (const auto& c : curves)
    if (c.name == name)
      return c.curve;
  throw std::invalid_argument("Invalid transition: " + std::string(name));
}

} // namespace engine::transitions

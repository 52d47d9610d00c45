#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

// Seconds as whole microseconds, halves away from zero: std::llround's result without its library call, which
// every frame and every delayed call makes. The part below the whole is exact, so the two never differ.
inline std::int64_t microseconds(double seconds) {
  const double us = seconds * 1e6;
  if (!(std::fabs(us) < 9e18))
    return std::llround(us);
  const auto whole = static_cast<std::int64_t>(us);
  const double rest = us - static_cast<double>(whole);
  return whole + (rest >= 0.5) - (rest <= -0.5);
}

} // namespace engine

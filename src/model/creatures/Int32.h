#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// A store into a 32-bit integer field (life, level, experience): truncation toward zero, clamped to the
// field's range, NaN as 0.
inline std::int32_t toInt32(double value) {
  if (std::isnan(value))
    return 0;
  constexpr double lowest = std::numeric_limits<std::int32_t>::min();
  constexpr double highest = std::numeric_limits<std::int32_t>::max();
  if (value <= lowest)
    return std::numeric_limits<std::int32_t>::min();
  if (value >= highest)
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::trunc(value));
}

#include "engine/core/Microseconds.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The clocks' rounding gives what std::llround gives, at halves, near them and far out.
TEST(Microseconds, RoundsAsLlroundDoes) {
  const double cases[] = {0,
                          0.35,
                          1.5,
                          0.0000005,
                          -0.0000005,
                          0.0000015,
                          0.00000049999999999999994,
                          -2.5e-6,
                          1.0 / 60,
                          123456.789012,
                          -98765.4321,
                          std::ldexp(1.0, 52) / 1e6,
                          std::ldexp(1.0, 53) / 1e6 + 1,
                          1e15,
                          -1e15,
                          std::numeric_limits<double>::denorm_min()};
  for (const double seconds : cases) {
    SCOPED_TRACE(seconds);
    EXPECT_EQ(engine::microseconds(seconds), std::llround(seconds * 1e6));
  }
  // Every step of a long run of frames and delays.
  for (int k = -100000; k <= 100000; ++k)
    ASSERT_EQ(engine::microseconds(k * 0.0000001), std::llround(k * 0.0000001 * 1e6)) << k;
}

} // namespace

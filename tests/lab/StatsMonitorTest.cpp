/*
 * Runs a table of values through the two static formatters of StatsMonitor, blocked for defence
 * factors and percent for crits, and compares the text.
 */
#include "scenes/StatsMonitor.h"

#include <gtest/gtest.h>

namespace {

TEST(StatsMonitorValues, PercentagesAreTakenToTheNearestWholeNumber) {
  struct Case {
    const char* name;
    double value;
    bool defence;
    const char* shown;
  };
  // In doubles the first value falls just below 0.9, so its blocked share is just over 10 and
  // rounding up would show 11%.
  const Case cases[] = {
      {"1 - 0.05 - 0.05 blocks 10%, not 11%", 1 - 0.05 - 0.05, true, "10%"},
      {"a factor of 0.85 blocks 15%", 0.85, true, "15%"},
      {"a factor of exactly 1 blocks nothing", 1, true, "0%"},
      {"no crit", 0, false, "0%"},
      {"half a percent goes up", 0.125, false, "13%"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.defence ? StatsMonitor::blocked(c.value) : StatsMonitor::percent(c.value), c.shown) << c.name;
}

} // namespace

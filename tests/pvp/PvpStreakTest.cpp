/*
 * Checks how a streak of PvP wins becomes a timed track of skulls, then a cup and a money prize.
 */
#include "model/PvpStreak.h"

#include <gtest/gtest.h>

namespace {

TEST(PvpStreak, TheTrackLightsTheWonSkullsAndTheNextOne) {
  struct Case {
    int streak;
    std::vector<PvpStreak::Step> steps;
  };
  // Each step holds its time, skull and frame. A streak of 2 gives three steps 0.45 apart: skulls
  // 1 and 2 in frame 2, then the next in frame 1. The fifth skull has frame 3 instead. Streaks
  // outside 0 to 4 give no steps.
  const Case cases[] = {
      {0, {{0.5, 1, 1}}},
      {2, {{0.45, 1, 2}, {0.9, 2, 2}, {1.35, 3, 1}}},
      {4, {{0.35, 1, 2}, {0.7, 2, 2}, {1.05, 3, 2}, {1.4, 4, 2}, {1.75, 5, 3}}},
      {5, {}},
      {-1, {}},
  };
  for (const Case& c : cases) {
    const std::vector<PvpStreak::Step> steps = PvpStreak::track(c.streak);
    ASSERT_EQ(steps.size(), c.steps.size()) << c.streak;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      EXPECT_EQ(steps[i].at, c.steps[i].at) << c.streak << " step " << i;
      EXPECT_EQ(steps[i].skull, c.steps[i].skull) << c.streak << " step " << i;
      EXPECT_EQ(steps[i].frame, c.steps[i].frame) << c.streak << " step " << i;
    }
  }
}

TEST(PvpStreak, OnlyFourWinsInARowTakeTheCup) {
  // A refused cup must leave both counters as they were.
  for (int streak : {0, 3, 5}) {
    MultiplayerStats stats;
    stats.streak = streak;
    EXPECT_FALSE(PvpStreak::takeCup(stats)) << streak;
    EXPECT_EQ(stats.streak, streak);
    EXPECT_EQ(stats.cups, 0);
  }
  MultiplayerStats stats;
  stats.streak = 4;
  stats.cups = 2;
  EXPECT_TRUE(PvpStreak::takeCup(stats));
  EXPECT_EQ(stats.streak, 0);
  EXPECT_EQ(stats.cups, 3);
  GameVars vars;
  vars.money = 10;
  // The prize is added to the money already held: 10 + 400 = 410.
  PvpStreak::payChampion(vars);
  EXPECT_EQ(vars.money, 410);
}

} // namespace

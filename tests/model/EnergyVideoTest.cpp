/*
 * Checks that the video's reward is added without a cap and is already in the variables when the
 * save callback runs.
 */
#include "model/EnergyVideo.h"

#include <gtest/gtest.h>

namespace {

TEST(EnergyVideo, TheRewardIsFifteenEnergySavedAtOnceEvenAboveTheMaximum) {
  struct Case {
    const char* rule;
    int energy;
    int energyAfter;
  };
  const Case cases[] = {
      {"empty", 0, 15},
      {"close to the maximum of 100", 95, 110},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    GameVars vars;
    vars.energy = c.energy;
    int saves = 0;
    // Checking inside the callback fixes the order: saving first would store the old energy.
    EnergyVideo::credit(vars, [&] {
      ++saves;
      EXPECT_EQ(vars.energy, c.energyAfter) << "the save stores the reward";
    });
    EXPECT_EQ(vars.energy, c.energyAfter);
    EXPECT_EQ(saves, 1);
  }
}

} // namespace

/*
 * Checks that charging for a fight is all or nothing: with at least 15 energy it takes the price
 * and saves once, otherwise it leaves both the energy and the save alone.
 */
#include "model/FightEntry.h"

#include <gtest/gtest.h>

namespace {

TEST(FightEntry, TheChargeTakesFifteenEnergyAndSavesOnceOrNothingAtAll) {
  struct Case {
    const char* rule;
    int energy;
    FightEntryOutcome outcome;
    int energyAfter;
    int saves;
  };
  const Case cases[] = {
      {"exactly the price is enough", 15, FightEntryOutcome::Charged, 0, 1},
      {"above the maximum after a battery", 130, FightEntryOutcome::Charged, 115, 1},
      {"one short changes nothing", 14, FightEntryOutcome::NoEnergy, 14, 0},
      {"below zero after a PvP entry changes nothing", -10, FightEntryOutcome::NoEnergy, -10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    GameVars vars;
    vars.energy = c.energy;
    int saves = 0;
    // Energy may exceed the maximum or be negative on entry; 130 becomes 115 with no clamping, and
    // -10 stays -10.
    EXPECT_EQ(FightEntry::charge(vars, [&] { ++saves; }), c.outcome);
    EXPECT_EQ(vars.energy, c.energyAfter);
    EXPECT_EQ(saves, c.saves);
  }
}

} // namespace

/*
 * Checks which tip a turn of the fight brings. FightTips::next tries the shop tip, then refresh,
 * then the slot offer, and counts the chosen one in the tutorial flags when it has a counter, so a
 * tip that has used up its showings lets the next one through. slotDue is also checked by itself.
 */
#include "model/FightTips.h"

#include <gtest/gtest.h>

namespace {

using Tip = FightTips::Tip;

TEST(FightTips, AtMostOneTipATurnTheFirstThatApplies) {
  struct Case {
    const char* rule;
    double lifeShare;
    int energy;
    int turnNumber;
    bool refreshShown;
    bool firstShop;
    int lowHealth;
    int refresh;
    int money;
    int cures;
    Tip tip;
    int lowHealthAfter;
    int refreshAfter;
  };
  // The cure costs 130 and the slot upgrade 2500 as the table starts.
  const Case cases[] = {
      {"life at 70 before the first shop", 70, 8, 1, false, false, 0, 0, 5000, 0, Tip::shop, 0, 0},
      {"life above 70", 70.5, 0, 3, false, false, 0, 0, 0, 0, Tip::none, 0, 0},
      {"life at 25 with a cure's price", 25, 8, 3, false, true, 3, 0, 130, 0, Tip::shop, 4, 0},
      {"life at 25 with a cure owned", 25, 0, 3, false, true, 0, 0, 0, 1, Tip::shop, 1, 0},
      {"life at 25 without coins or cures", 25, 0, 3, false, true, 0, 0, 129, 0, Tip::none, 0, 0},
      {"the cure tip shown four times", 25, 8, 3, false, true, 4, 0, 130, 0, Tip::refresh, 4, 1},
      {"eight mana", 100, 8, 3, false, true, 0, 10, 0, 0, Tip::refresh, 0, 11},
      {"seven mana", 100, 7, 3, false, true, 0, 0, 0, 0, Tip::none, 0, 0},
      {"the refresh tip shown eleven times", 100, 8, 3, false, true, 0, 11, 0, 0, Tip::none, 0, 11},
      {"the refresh tip shown in this fight", 100, 8, 1, true, true, 0, 0, 2500, 0, Tip::slot, 0, 0},
      {"the first turn with the slot's price", 100, 0, 1, false, true, 0, 0, 2500, 0, Tip::slot, 0, 0},
      {"a later turn with the slot's price", 100, 0, 2, false, true, 0, 0, 2500, 0, Tip::none, 0, 0},
      {"the first turn short of the slot's price", 100, 0, 1, false, true, 0, 0, 2499, 0, Tip::none, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    GameVars vars;
    vars.money = c.money;
    vars.tutorial.firstShop = c.firstShop;
    vars.tutorial.lowHealth = c.lowHealth;
    vars.tutorial.refresh = c.refresh;
    ShopItems items = startingShopItems();
    items.at("cure").num = c.cures;
    // The call also writes the counters, so it is made once a case. With lowHealth at 4 the cure
    // tip is spent, and 8 mana then gives the refresh tip, moving its counter from 0 to 1.
    EXPECT_EQ(FightTips::next(vars, items, {c.lifeShare, c.energy, c.turnNumber, c.refreshShown}), c.tip);
    EXPECT_EQ(vars.tutorial.lowHealth, c.lowHealthAfter);
    EXPECT_EQ(vars.tutorial.refresh, c.refreshAfter);
  }
}

TEST(FightTips, TheSlotOfferFollowsTheUpgradesLevelAndEndsWithItsTutorial) {
  GameVars vars;
  vars.money = 3000;
  ShopItems items = startingShopItems();
  EXPECT_TRUE(FightTips::slotDue(vars, items, 1));
  // 3000 coins cover the first upgrade at 2500 but not the next at 3750, so the level alone turns
  // the offer off.
  items.at("slot").level = 1;
  EXPECT_FALSE(FightTips::slotDue(vars, items, 1)) << "the second slot costs 3750";
  items.at("slot").level = 0;
  // Back at level 0 the coins suffice again, so only the finished tutorial can stop the offer.
  vars.tutorial.slot = true;
  EXPECT_FALSE(FightTips::slotDue(vars, items, 1));
}

} // namespace

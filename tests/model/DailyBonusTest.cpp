/*
 * Checks the daily bonus in its two steps: claimDay decides whether a day is due and moves the
 * chain and the time of the last bonus, then credit pays the returned reward and saves. The chain
 * is a zero-based index of the day last given, so day 4 is stored as 3.
 */
#include "model/DailyBonus.h"

#include <gtest/gtest.h>

namespace {

constexpr double kDay = DailyBonus::daySeconds;
// In milliseconds, while the table's gaps are in seconds; hence the factor of 1000 below.
constexpr double kNow = 1800000000000.0;
// No bonus was ever given.
constexpr double kNever = -1;

TEST(DailyBonus, TheMapsCheckGivesTheDayOfTheChainThatIsDue) {
  struct Case {
    const char* rule;
    int labNew;
    double secondsSinceLast;
    int chain;
    bool due;
    int chainAfter;
    int money;
    int battery;
    std::array<int, 4> gems;
  };
  const Case cases[] = {
      {"the first bonus after the lab tutorial is day 1", -1, kNever, 0, true, 0, 100, 0, {0, 0, 0, 0}},
      {"none before the first lab tutorial is over", 3, kNever, 0, false, 0, 0, 0, {0, 0, 0, 0}},
      {"none a second short of a day", -1, kDay - 1, 0, false, 0, 0, 0, {0, 0, 0, 0}},
      {"a day later the next day of the chain", -1, kDay, 0, true, 1, 300, 0, {0, 0, 0, 0}},
      {"day 3 brings a battery", -1, kDay + 3600, 1, true, 2, 300, 1, {0, 0, 0, 0}},
      {"day 4 brings gems", -1, kDay, 2, true, 3, 350, 0, {5, 5, 5, 2}},
      {"after day 4 the chain starts again", -1, kDay, 3, true, 0, 100, 0, {0, 0, 0, 0}},
      {"two days later day 1 again", -1, 2 * kDay, 1, true, 0, 100, 0, {0, 0, 0, 0}},
      {"a clock set back before the last bonus gives none", -1, -3600, 1, false, 1, 0, 0, {0, 0, 0, 0}},
      {"a damaged chain past the four days starts again", -1, kDay, 7, true, 0, 100, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    GameVars vars;
    vars.tutorial.lab_new = c.labNew;
    // A player who never had a bonus has 0 stored as the last time, not a time in the past.
    const double last = c.secondsSinceLast == kNever ? 0 : kNow - c.secondsSinceLast * 1000;
    vars.lastBonusDayTime = last;
    vars.bonusChain = c.chain;
    ShopItems items = startingShopItems();
    int saves = 0;
    // Claiming changes the chain and the time even before anything is paid; when nothing is due
    // both must stay as they were.
    const auto reward = DailyBonus::claimDay(vars, kNow);
    ASSERT_EQ(reward.has_value(), c.due);
    EXPECT_EQ(vars.bonusChain, c.chainAfter);
    EXPECT_EQ(vars.lastBonusDayTime, c.due ? kNow : last);
    if (reward)
      DailyBonus::credit(vars, items, *reward, [&] { ++saves; });
    EXPECT_EQ(vars.money, c.money);
    EXPECT_EQ(vars.gems, c.gems);
    EXPECT_EQ(items.at("battery").num, c.battery);
    EXPECT_EQ(saves, c.due ? 1 : 0);
  }
}

TEST(DailyBonus, TheCreditAddsToWhatThePlayerHas) {
  GameVars vars;
  vars.money = 40;
  vars.gems = {1, 2, 3, 4};
  ShopItems items = startingShopItems();
  items.at("battery").num = 2;
  int saves = 0;
  // The reward's fields are coins, batteries and gems: 40 + 350 = 390 coins, 2 + 1 = 3 batteries,
  // and the last gem 4 + 2 = 6.
  DailyBonus::credit(vars, items, {350, 1, {5, 5, 5, 2}}, [&] { ++saves; });
  EXPECT_EQ(vars.money, 390);
  EXPECT_EQ(vars.gems, (std::array<int, 4>{6, 7, 8, 6}));
  EXPECT_EQ(items.at("battery").num, 3);
  EXPECT_EQ(saves, 1);
}

} // namespace

#include "MapFixture.h"
#include "engine/display/TextField.h"
#include "scenes/MapScene.h"
#include "ui/DailyReward.h"
#include "ui/Ui.h"
#include "ui/Up.h"

#include <gtest/gtest.h>

namespace {

constexpr double kDay = 86400;
constexpr double kNow = 1800000000000.0;
// No bonus was ever given.
constexpr double kNever = -1;

std::string label(const engine::DisplayObject& parent, const std::string& path) {
  return static_cast<const engine::TextField&>(*engine::Driver::findBelow(parent, path)).text();
}

// The device's wall clock stands at kNow for the whole visit.
void stopTheClock(MapGame& g) {
  g.driver.loop().setLocalClock([] { return kNow; });
}

TEST(DailyBonus, TheMapGivesTheDayOfTheChainThatIsDue) {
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    MapGame g;
    stopTheClock(g);
    GameVars& vars = g.game().gameVars;
    vars.tutorial.lab_new = c.labNew;
    const double last = c.secondsSinceLast == kNever ? 0 : kNow - c.secondsSinceLast * 1000;
    vars.lastBonusDayTime = last;
    vars.bonusChain = c.chain;
    vars.money = 0;
    vars.gems = {0, 0, 0, 0};
    const int batteries = g.game()._ui->_items.at("battery").num;
    scenes::MapScene& map = g.openMap();
    g.driver.advance(0.45);
    EXPECT_EQ(g.driver.tryFind("dailyReward_sp"), nullptr) << "the check runs 0.5 s after the set-up";
    g.driver.advance(0.1);
    EXPECT_EQ(g.driver.tryFind("dailyReward_sp") != nullptr, c.due);
    g.driver.advance(2);
    EXPECT_EQ(vars.money, c.money);
    EXPECT_EQ(vars.gems, c.gems);
    EXPECT_EQ(g.game()._ui->_items.at("battery").num, batteries + c.battery);
    EXPECT_EQ(vars.bonusChain, c.chainAfter);
    EXPECT_EQ(vars.lastBonusDayTime, c.due ? kNow : last);
    if (!c.due)
      continue;
    const nlohmann::json saved = g.savedRecord().at("gameVars");
    EXPECT_EQ(saved.at("lastBonusDayTime").get<double>(), kNow) << "the window's credit saves the check";
    EXPECT_EQ(saved.at("bonusChain").get<int>(), c.chainAfter);
    EXPECT_EQ(saved.at("money").get<int>(), c.money);
    EXPECT_EQ(label(*map.up, "up_mc/money_txt"), std::to_string(c.money)) << "the map's bar shows the credit";
    EXPECT_EQ(label(*g.driver.find("dailyReward_sp"), "day" + std::to_string(c.chainAfter + 1) + "_txt"), "TODAY");
  }
}

TEST(DailyBonus, TwoVisitsWithinADayGiveOneBonus) {
  MapGame g;
  stopTheClock(g);
  g.game().gameVars.tutorial.lab_new = -1;
  g.game().gameVars.money = 0;
  g.openMap();
  g.driver.advance(2.6);
  ASSERT_EQ(g.game().gameVars.money, 100);
  g.driver.tap("dailyReward_sp/collect_bt");
  EXPECT_EQ(g.driver.tryFind("dailyReward_sp"), nullptr);

  g.driver.loop().setLocalClock([] { return kNow + (kDay - 60) * 1000; });
  g.game().closeScene("MapScene");
  ASSERT_TRUE(framesUntil(
      g.driver, [&] { return g.map() && g.map()->map_mc; }, "the map again"));
  g.driver.advance(3);
  EXPECT_EQ(g.driver.tryFind("dailyReward_sp"), nullptr);
  EXPECT_EQ(g.game().gameVars.money, 100);
  EXPECT_EQ(g.game().gameVars.lastBonusDayTime, kNow);
}

TEST(DailyBonus, VisitsOnTheFakeClockMeasureFromTheLastBonus) {
  struct Visit {
    double secondsAfterFirst;
    int money; // paid by this visit
    int chainAfter;
  } const visits[] = {{0, 100, 0}, {kDay - 1, 0, 0}, {kDay, 300, 1}, {kDay + 2 * kDay, 100, 0}};
  MapGame g;
  GameVars& vars = g.game().gameVars;
  vars.tutorial.lab_new = -1;
  vars.money = 0;
  int money = 0;
  for (const Visit& v : visits) {
    SCOPED_TRACE(v.secondsAfterFirst);
    g.driver.loop().setLocalClock([at = kNow + v.secondsAfterFirst * 1000] { return at; });
    if (g.map())
      g.game().closeScene("MapScene");
    else
      g.game().showScene("scenes::MapScene");
    ASSERT_TRUE(framesUntil(
        g.driver, [&] { return g.map() && g.map()->map_mc; }, "the map"));
    g.driver.advance(2.6);
    money += v.money;
    EXPECT_EQ(vars.money, money);
    EXPECT_EQ(vars.bonusChain, v.chainAfter);
    EXPECT_EQ(g.driver.tryFind("dailyReward_sp") != nullptr, v.money > 0);
    if (v.money > 0)
      g.driver.tap("dailyReward_sp/collect_bt");
  }
}

TEST(DailyBonus, TheWindowOverTheMapWithItsTopBar) {
  MapGame g;
  stopTheClock(g);
  g.game().gameVars.tutorial.lab_new = -1;
  g.game().gameVars.lastBonusDayTime = kNow - kDay * 1000;
  g.game().gameVars.bonusChain = 2;
  g.game().gameVars.money = 250;
  g.game().gameVars.energy = 85;
  g.openMap();
  g.driver.advance(3);
  ASSERT_NE(g.driver.tryFind("dailyReward_sp"), nullptr);
  EXPECT_EQ(g.game().gameVars.money, 600);
  g.screenshot("map_daily_bonus");
}

} // namespace

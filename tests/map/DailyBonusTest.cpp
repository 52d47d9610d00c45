/*
 * Plays visits to the world map under a replaced wall clock and checks what the daily bonus pays,
 * saves and shows. Two times run side by side: setLocalClock decides which day it is, while
 * driver.advance moves the game's own timers, such as the delay before the bonus check. Each test
 * therefore sets the clock and the player's progress first, opens the map, and then advances far
 * enough for the window and its credit.
 */
#include "MapFixture.h"
#include "engine/display/TextField.h"
#include "model/DailyReward.h"
#include "scenes/MapScene.h"
#include "ui/Ui.h"
#include "ui/Up.h"

#include <gtest/gtest.h>

namespace {

// Counted in seconds, while kNow and the saved bonus time are in milliseconds, hence the factor
// 1000 wherever the two meet.
constexpr double kDay = 86400;
constexpr double kNow = 1800000000000.0;

// The cast is unchecked, so the path must lead to a text field.
std::string label(const engine::DisplayObject& parent, const std::string& path) {
  return static_cast<const engine::TextField&>(*engine::Driver::findBelow(parent, path)).text();
}

// The device's wall clock stands at kNow for the whole visit.
void stopTheClock(MapGame& g) {
  g.driver.loop().setLocalClock([] { return kNow; });
}

// The chain's rule is the model's (tests/model); the map runs it 0.5 s after its set-up, and the window's credit
// saves what it changed.
TEST(DailyBonus, TheMapGivesTheDayOfTheChainThatIsDue) {
  MapGame g;
  stopTheClock(g);
  GameVars& vars = g.game().gameVars;
  vars.tutorial.lab_new = -1;
  // Exactly one day back is enough for the next day of the chain: bonusChain goes from 2 to 3, and
  // the fourth day's label reads TODAY.
  vars.lastBonusDayTime = kNow - kDay * 1000;
  vars.bonusChain = 2;
  vars.money = 0;
  vars.gems = {0, 0, 0, 0};
  // Counted before the map opens, to show later that this day's bonus adds no battery.
  const int batteries = g.game()._ui->_items.at("battery").num;
  scenes::MapScene& map = g.openMap();
  g.driver.advance(0.45);
  EXPECT_EQ(g.driver.tryFind("dailyReward_sp"), nullptr) << "the check runs 0.5 s after the set-up";
  g.driver.advance(0.1);
  ASSERT_NE(g.driver.tryFind("dailyReward_sp"), nullptr);
  g.driver.advance(2);
  EXPECT_EQ(vars.money, 350);
  EXPECT_EQ(vars.gems, (std::array<int, 4>{5, 5, 5, 2}));
  EXPECT_EQ(g.game()._ui->_items.at("battery").num, batteries);
  EXPECT_EQ(vars.bonusChain, 3);
  EXPECT_EQ(vars.lastBonusDayTime, kNow);
  const nlohmann::json saved = g.savedRecord().at("gameVars");
  EXPECT_EQ(saved.at("lastBonusDayTime").get<double>(), kNow) << "the window's credit saves the check";
  EXPECT_EQ(saved.at("bonusChain").get<int>(), 3);
  EXPECT_EQ(saved.at("money").get<int>(), 350);
  EXPECT_EQ(label(*map.up, "up_mc/money_txt"), "350") << "the map's bar shows the credit";
  EXPECT_EQ(label(*g.driver.find("dailyReward_sp"), "day4_txt"), "TODAY");
}

TEST(DailyBonus, TwoVisitsWithinADayGiveOneBonus) {
  MapGame g;
  stopTheClock(g);
  g.game().gameVars.tutorial.lab_new = -1;
  g.game().gameVars.money = 0;
  g.openMap();
  // Long enough for the check at 0.5 s and the credit that follows it.
  g.driver.advance(2.6);
  ASSERT_EQ(g.game().gameVars.money, 100);
  g.driver.tap("dailyReward_sp/collect_bt");
  EXPECT_EQ(g.driver.tryFind("dailyReward_sp"), nullptr);

  // One minute short of a full day after the bonus, so nothing is due yet.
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
  // Times count from the first visit, but the rule measures from the last bonus. At kDay - 1
  // nothing is paid and the chain stays; at kDay the second day pays 300. The last visit comes two
  // days after that bonus, so the chain falls back to 0 and pays 100.
  struct Visit {
    double secondsAfterFirst;
    int money; // paid by this visit
    int chainAfter;
  } const visits[] = {{0, 100, 0}, {kDay - 1, 0, 0}, {kDay, 300, 1}, {kDay + 2 * kDay, 100, 0}};
  MapGame g;
  GameVars& vars = g.game().gameVars;
  vars.tutorial.lab_new = -1;
  vars.money = 0;
  // Running total of the payments: 100, 100, 400, 500.
  int money = 0;
  for (const Visit& v : visits) {
    SCOPED_TRACE(v.secondsAfterFirst);
    g.driver.loop().setLocalClock([at = kNow + v.secondsAfterFirst * 1000] { return at; });
    // Only the first pass finds no map; later ones close the open map, which brings up a new one.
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
    // Collecting removes the window, so the next visit cannot mistake it for its own.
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
  // The 250 held before plus the 350 of this day.
  EXPECT_EQ(g.game().gameVars.money, 600);
  g.screenshot("map_daily_bonus");
}

} // namespace

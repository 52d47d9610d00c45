/*
 * Checks the daily reward window and the energy window, from opening to closing, along with what
 * they write to the saved record. The daily reward is credited and saved as its window opens, and
 * the screen catches up two seconds later with the tick, the tooltip and the refreshed bar. The
 * energy window sends an ad command, and the scripted answer decides between a dialog and 15
 * energy.
 */
#include "OverlayTesting.h"
#include "engine/display/Filter.h"
#include "model/DailyReward.h"
#include "online/MobileAdsAndInapps.h"
#include "zembra/display/Movie.h"

namespace {

using Windows = OverlayTest;

// Gives null when the game has no child of that name, which is how the tests see that a window has
// closed. A child that is not a Sprite gives null as well.
engine::Sprite* window(Game& game, const char* name) {
  return dynamic_cast<engine::Sprite*>(game.getChildByName(name));
}

TEST_F(Windows, TheDailyRewardIsSavedAsItOpensAndShownCreditedTwoSecondsLater) {
  struct Case {
    int chain;
    DailyReward reward;
    const char* tip;
  };
  // Kinds with nothing to give get no line. The first three gems are summed as basic, 5 + 5 + 5 =
  // 15, and the fourth is special. The text is compared exactly, and only the special line ends
  // without a line break.
  const Case cases[] = {
      {0, {100, 0, {0, 0, 0, 0}}, "Your Day 1 reward:\n+ 100 Coins\n"},
      {1, {300, 0, {0, 0, 0, 0}}, "Your Day 2 reward:\n+ 300 Coins\n"},
      {2, {300, 1, {0, 0, 0, 0}}, "Your Day 3 reward:\n+ 300 Coins\nBattery: 1\n"},
      // The basic line names all three basic kinds.
      {3, {350, 0, {5, 5, 5, 2}}, "Your Day 4 reward:\n+ 350 Coins\n+ 15 Basic Resources\n+ 2 Special Resources"},
  };
  for (const Case& c : cases) {
    boot();
    FakeScene& map = enter("scenes::MapScene");
    game().gameVars.bonusChain = c.chain;
    game().gameVars.money = 10;
    ui().showDailyReward(c.reward);
    engine::Sprite* daily = window(game(), "dailyReward_sp");
    ASSERT_NE(daily, nullptr);
    EXPECT_TRUE(onTop(*daily));
    EXPECT_FALSE(visible(*daily, "collect_bt")) << "no collecting before the credit";
    // The chain counts from 0 and the days from 1, so a chain of 2 makes day 3 today.
    for (int day = 1; day <= 4; ++day)
      EXPECT_EQ(text(*daily, "day" + std::to_string(day) + "_txt"),
                day == c.chain + 1 ? "TODAY" : "DAY " + std::to_string(day));
    // Saved as the window opens: the map has already moved the chain on, so quitting now keeps both.
    EXPECT_EQ(game().gameVars.money, 10 + c.reward.money) << c.chain;
    EXPECT_EQ(record().at("gameVars").at("money").get<int>(), 10 + c.reward.money);
    EXPECT_EQ(record().at("gameVars").at("gems").get<std::vector<int>>(),
              (std::vector<int>{c.reward.gems.begin(), c.reward.gems.end()}));
    EXPECT_EQ(record().at("shopItems").at("battery").get<int>(), c.reward.battery);
    // The checks at 1.9 and 2.1 seconds enclose the two second mark, so a reveal that comes early
    // or late fails.
    frames(1.9);
    EXPECT_FALSE(visible(*daily, "collect_bt")) << c.chain;
    EXPECT_FALSE(ui().showingTip);
    EXPECT_EQ(map.updateUps, 0);
    frames(0.2);
    // The reveal must only show the reward. Adding it again here would give 10 + 200 in the first
    // row instead of 110.
    EXPECT_EQ(game().gameVars.money, 10 + c.reward.money) << "credited once";
    EXPECT_EQ(map.updateUps, 1);
    EXPECT_TRUE(ui().showingTip);
    EXPECT_EQ(text(*ui()._tip_mc, "txt_txt"), c.tip);
    EXPECT_EQ(text(*ui()._tip_mc, "title_txt"), "Collect Reward");
    EXPECT_EQ(dynamic_cast<zembra::Movie&>(part(*daily, "d" + std::to_string(c.chain + 1) + "_check")).frame(), 1);
    // Collecting closes the window and takes its tooltip along.
    tap("dailyReward_sp/collect_bt");
    EXPECT_EQ(window(game(), "dailyReward_sp"), nullptr);
    EXPECT_FALSE(ui().showingTip);
  }
}

TEST_F(Windows, TheDaysOfTheChainStartTickedGreyOrToday) {
  game().gameVars.bonusChain = 2;
  ui().showDailyReward({300, 1, {0, 0, 0, 0}});
  engine::Sprite& daily = *window(game(), "dailyReward_sp");
  for (int day = 1; day <= 4; ++day) {
    const std::string n = std::to_string(day);
    // With a chain of 2, days 1 and 2 start ticked at frame 1, and days 3 and 4 stay at frame 0.
    EXPECT_EQ(dynamic_cast<zembra::Movie&>(part(daily, "d" + n + "_check")).frame(), day <= 2 ? 1 : 0) << day;
    EXPECT_FALSE(part(daily, "frame" + n).filters().empty()) << day;
    // At the start all four frames are grey, but only the pictures of days 3 and 4 are. The reveal
    // then removes the filters of day 3, today.
    EXPECT_EQ(part(daily, "d" + n).filters().empty(), day <= 2) << "collected days keep their colour";
  }
  frames(2.1);
  EXPECT_TRUE(part(daily, "d3").filters().empty());
  EXPECT_TRUE(part(daily, "frame3").filters().empty());
}

TEST_F(Windows, TheDailyRewardOutsideTheMapStillCreditsButRefreshesNoBar) {
  FakeScene& lab = enter("scenes::WindowsScene");
  ui().showDailyReward({100, 0, {0, 0, 0, 0}});
  frames(2.1);
  EXPECT_EQ(game().gameVars.money, 100);
  // The bar is refreshed only for the map, though the credit does not depend on the scene.
  EXPECT_EQ(lab.updateUps, 0);
}

TEST_F(Windows, ASecondWindowWithinTwoSecondsLosesNeitherCredit) {
  ui().showDailyReward({100, 0, {0, 0, 0, 0}});
  frames(1);
  ui().showDailyReward({300, 0, {0, 0, 0, 0}});
  // The first window's two seconds end one second into this wait and the second's just before its
  // end, so both delayed steps run. The total must be 100 + 300 = 400, with neither credit lost
  // nor made twice.
  frames(2.1);
  EXPECT_EQ(game().gameVars.money, 400);
  EXPECT_EQ(record().at("gameVars").at("money").get<int>(), 400);
  ASSERT_NE(window(game(), "dailyReward_sp"), nullptr);
  EXPECT_TRUE(visible(*window(game(), "dailyReward_sp"), "collect_bt"));
}

TEST_F(Windows, TheEnergyVideoAnswersWithADialogOrFifteenEnergySavedAtOnce) {
  using Answer = MobileAdsAndInapps::EnergyVideo;
  struct Case {
    Answer answer;
    const char* dialog; // null: the reward
  };
  const Case cases[] = {{Answer::NotSupported, "Video Ads is not supported :("},
                        {Answer::NoFill, "No Ad Fill, try again later!"},
                        {Answer::Failed, "Video Ads Fail :("},
                        {Answer::Rewarded, nullptr}};
  for (const Case& c : cases) {
    boot();
    FakeScene& map = enter("scenes::MapScene");
    game().gameVars.energy = 100;
    // The answer must be scripted before the tap, because the tap sends the ad command.
    scriptEnergyVideo(c.answer);
    ui().showEnergyWindow();
    ASSERT_NE(window(game(), "energyWindow_sp"), nullptr);
    EXPECT_EQ(text(*window(game(), "energyWindow_sp"), "ecost_txt"), "15");
    tap("energyWindow_sp/video_area");
    // The window closes on the tap, before the answer comes, so a dialog never has to share the
    // screen with it.
    EXPECT_EQ(window(game(), "energyWindow_sp"), nullptr);
    EXPECT_EQ(game().ads().adCommands().back(), "energyAds");
    frames(0.1);
    if (c.dialog) {
      EXPECT_EQ(ui()._yesFunction, "error");
      EXPECT_EQ(text(*ui()._yes_no_mc, "txt"), c.dialog);
      EXPECT_EQ(game().gameVars.energy, 100);
    } else {
      // The 15 is added without a cap, 100 + 15 = 115, and saved along with the bar's refresh.
      EXPECT_EQ(game().gameVars.energy, 115) << "also above the maximum";
      EXPECT_EQ(record().at("gameVars").at("energy").get<int>(), 115);
      EXPECT_EQ(map.updateUps, 1);
    }
  }
}

TEST_F(Windows, ClosingTheEnergyWindowStartsNothing) {
  // The pause window is opened first to prove that the energy window goes on top of it.
  ui().showPause();
  ui().showEnergyWindow();
  EXPECT_TRUE(onTop(*window(game(), "energyWindow_sp")));
  tap("energyWindow_sp/close");
  EXPECT_EQ(window(game(), "energyWindow_sp"), nullptr);
  // Searches the whole command log and not just its last entry, since other commands may have been
  // sent.
  EXPECT_TRUE(std::find(game().ads().adCommands().begin(), game().ads().adCommands().end(), "energyAds") ==
              game().ads().adCommands().end());
}

} // namespace

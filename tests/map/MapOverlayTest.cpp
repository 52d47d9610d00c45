/*
 * Checks what lies over the map scene: the top bar, the panels it opens, interstitial ads,
 * tutorial tips, the lab badge and the energy window. Tests with special needs set the game's
 * record before openMap, because the set-up reads it. After that they drive the game through its
 * own taps and clock and look at the display tree by path. Texts are compared through the game's
 * text keys, and each game object lives for one test or one table case, so tutorial flags don't
 * carry over.
 */
#include "MapFixture.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "model/creatures/GeneActions.h"
#include "model/creatures/PlayableCreature.h"
#include "online/MobileAdsAndInapps.h"
#include "scenes/MapScene.h"
#include "texts/Text.h"
#include "ui/Ui.h"
#include "ui/Up.h"
#include "zembra/display/Movie.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The cast to TextField is unchecked, so the path must name a text field. A path that finds
// nothing throws with its name, which fails the test instead of dereferencing null.
std::string label(const engine::DisplayObject& parent, const std::string& path) {
  const auto found = engine::Driver::findBelow(parent, path);
  if (!found)
    throw std::runtime_error("no " + path);
  return static_cast<const engine::TextField&>(*found).text();
}

const std::string& text(MapGame& g, const std::string& key) {
  return g.game()._txt->text(key);
}

// The tutorial tip shown, its container and its body text.
struct ShownTip {
  engine::DisplayObjectContainer* parent;
  std::string body;
};

// Needs both the flag and the movie, since either alone doesn't mean a tip is on display. The body
// is read from the tip itself, so this works wherever the tip hangs; callers compare the parent by
// identity to learn where that is.
std::optional<ShownTip> tutorialTip(MapGame& g) {
  Ui& ui = *g.game()._ui;
  if (!ui.showingTutorialTip || !ui._tutorial_tip_mc)
    return std::nullopt;
  return ShownTip{ui._tutorial_tip_mc->parent(), label(*ui._tutorial_tip_mc, "txt_txt")};
}

// The cast to int lets callers compare with plain int literals without a signed/unsigned mismatch.
int count(const std::vector<std::string>& list, const std::string& item) {
  return static_cast<int>(std::count(list.begin(), list.end(), item));
}

TEST(MapTopBar, ShowsTheRecordAndFollowsAFightStart) {
  MapGame g;
  GameVars& vars = g.game().gameVars;
  vars.money = 1234;
  vars.gems = {1, 2, 3, 4};
  vars.energy = 85;
  vars.energyMax = 100;
  scenes::MapScene& map = g.openMap();
  ASSERT_TRUE(map.up);
  // The last child is drawn last, so the highest index means nothing in the scene covers the bar.
  EXPECT_EQ(map.getChildIndex(map.up.get()), map.numChildren() - 1) << "the bar lies above everything";
  EXPECT_EQ(map.up->up_mc, map.up_mc);
  EXPECT_EQ(label(map, "up/up_mc/money_txt"), "1234");
  // The four amounts differ, so a gem shown in the wrong field would fail.
  for (int gem = 0; gem < 4; ++gem)
    EXPECT_EQ(label(map, "up/up_mc/gems_" + std::to_string(gem)), std::to_string(gem + 1));
  EXPECT_EQ(label(map, "up/up_mc/energy_txt"), "85/100");
  EXPECT_DOUBLE_EQ(g.driver.find("up/up_mc/bars/energy/bar")->scaleX(), 0.85);

  g.driver.advance(1.5);
  // rfind with position 0 tests for a prefix; the clock text after the bracket changes with time
  // and is not compared.
  EXPECT_EQ(label(map, "up/up_mc/energy_txt").rfind("85/100 (", 0), 0u) << "the energy clock counts down on it";

  g.driver.tap(g.dot("europe1"));
  g.driver.advance(0.8);
  g.driver.tap(g.row(0));
  // A fight costs 15: 85 - 15 = 70, and the bar follows as 70 / 100 = 0.7.
  EXPECT_EQ(label(map, "up/up_mc/energy_txt"), "70/100");
  EXPECT_DOUBLE_EQ(g.driver.find("up/up_mc/bars/energy/bar")->scaleX(), 0.7);
  EXPECT_TRUE(framesUntil(
      g.driver, [&] { return g.game().currentShowingScene == "scenes::BattleScene"; }, "the battle"));
  // Gives the battle scene's library time to finish loading before the game is destroyed.
  g.driver.advance(0.5);
}

TEST(MapTopBar, TheBatteryAreaOpensTheShopAtTheBattery) {
  MapGame g;
  scenes::MapScene& map = g.openMap();
  g.driver.advance(1);
  g.driver.tap("up/up_mc/battery_area");
  EXPECT_TRUE(g.game()._ui->_shop_mc->visible());
  EXPECT_EQ(g.game()._ui->showingShopCat, "lab");
  // The tap belongs to the bar alone and must not open a cup panel on the map beneath.
  EXPECT_FALSE(map.cupPanel->torn_mc_visible);
}

TEST(MapPvp, ThePvpButtonOpensThePanelAboveTheMap) {
  MapGame g;
  scenes::MapScene& map = g.openMap();
  g.driver.advance(1);
  // The panel object exists before it is opened, so being on the stage is what tells an open panel
  // from one merely created.
  EXPECT_FALSE(g.game()._ui->_pvp_mc->stage());
  g.driver.tap(*map.ui_mc->childByName("btn_pvp"));
  EXPECT_TRUE(g.game()._ui->_pvp_mc->visible());
  EXPECT_TRUE(g.game()._ui->_pvp_mc->stage());
}

TEST(MapInterstitial, ADueInterstitialIsAskedForAndTheSetUpRunsAsItsContinuation) {
  MapGame g;
  // Marks an ad as due. The opening map must clear the mark, or the next loading would ask again.
  g.game().showInterstAdsAfterLoadingComplete = true;
  g.game().gameVars.tutorial.lab_new = -1;
  // Starting from zero makes the final 100 readable as exactly one bonus; a second payment would
  // give 200.
  g.game().gameVars.money = 0;
  // The log may already hold commands from the game's start, so only those added from here on are
  // examined.
  const std::size_t before = g.game().ads().adCommands().size();
  scenes::MapScene& map = g.openMap();
  EXPECT_FALSE(g.game().showInterstAdsAfterLoadingComplete);
  const std::vector<std::string> asked(g.game().ads().adCommands().begin() + static_cast<long>(before),
                                       g.game().ads().adCommands().end());
  const auto interstitial = std::find(asked.begin(), asked.end(), "showInterstitial");
  ASSERT_NE(interstitial, asked.end());
  // The search starts at the interstitial, not at the beginning, so a preload that came earlier
  // does not satisfy it.
  EXPECT_NE(std::find(interstitial, asked.end(), "preloadInterstitial"), asked.end())
      << "the next one is preloaded after the continuation";
  EXPECT_EQ(count(asked, "showInterstitial"), 1);
  EXPECT_EQ(map.mapMode, "worldcup");
  ASSERT_TRUE(map.trophyRoom);
  EXPECT_EQ(g.driver.tryFind("loading"), nullptr);

  // A further call repeats the set-up without building anything twice or paying a second bonus.
  const auto* room = map.trophyRoom.get();
  map.continueSetupMap();
  // The same address shows that the trophy room was kept and not replaced by a new one.
  EXPECT_EQ(map.trophyRoom.get(), room);
  EXPECT_EQ(count(g.game().ads().adCommands(), "showInterstitial"), 1);
  g.driver.advance(3);
  EXPECT_EQ(g.game().gameVars.money, 100);
  EXPECT_EQ(map.currentShowing, "europe");
}

// The continuation is named by a string and looked up when the ad call returns. With no scene open
// the log grows by the interstitial alone; a continuation that ran would add a preload and make it
// two.
TEST(MapInterstitial, TheContinuationRunsOnlyOnTheMap) {
  MapGame g;
  const std::size_t before = g.game().ads().adCommands().size();
  g.game().doAds("showInterstitial", "map-continueSetupMap");
  EXPECT_EQ(g.game().ads().adCommands().size(), before + 1) << "no scene: nothing runs, nothing is preloaded";
  EXPECT_EQ(g.game().mCurrentScene, nullptr);
}

TEST(MapTips, AFirstVisitPointsAtTheFirstCupInsideItsDot) {
  MapGame g;
  g.game().gameVars.tutorial.map_1 = 0;
  scenes::MapScene& map = g.openMap();
  const auto tip = tutorialTip(g);
  ASSERT_TRUE(tip);
  // As a child of the dot, the tip moves and scales with the map.
  EXPECT_EQ(tip->parent, &g.dot("europe1"));
  EXPECT_EQ(tip->body, text(g, "tut_selectTournament"));
  EXPECT_EQ(g.game()._ui->_tutorial_tip_mc->name(), "tutorial_tip_mc");
  // Above every continent and cup dot; only the two challenge dots, hidden here, come later.
  EXPECT_EQ(map.map_mc->getChildIndex(&g.dot("europe1")), map.map_mc->numChildren() - 3);
  g.driver.advance(1);
  EXPECT_TRUE(g.driver.find("europe1/tutorial_tip_mc")->visible());
  g.screenshot("map_first_visit_tip");

  g.driver.tap(g.dot("europe1"));
  EXPECT_FALSE(tutorialTip(g)) << "the cup panel takes it away";
}

// Tutorial step map_2 at 0 makes the first cup panel show the lab tip. Taking the lab button sets
// map_2 to -1 and hands over by setting lab_mutate to 0.
TEST(MapTips, TheFirstCupPanelPointsAtTheLab) {
  MapGame g;
  g.game().gameVars.tutorial.map_2 = 0;
  scenes::MapScene& map = g.openMap();
  g.driver.advance(1);
  // Opening the map does not show this tip; it waits for the panel it hangs in.
  EXPECT_FALSE(tutorialTip(g));
  g.driver.tap(g.dot("europe1"));
  const auto tip = tutorialTip(g);
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->parent, map.cupPanel->torn_mc.get());
  EXPECT_EQ(tip->body, text(g, "tut_clickLab"));
  g.driver.advance(1);
  g.driver.tap("torn_mc/btn_lab");
  EXPECT_EQ(g.game().gameVars.tutorial.map_2, -1);
  EXPECT_EQ(g.game().gameVars.tutorial.lab_mutate, 0);
  EXPECT_TRUE(framesUntil(
      g.driver, [&] { return g.game().currentShowingScene == "scenes::WindowsScene"; }, "the lab"));
  g.driver.advance(1);
}

// Level 5 brings the pvp tip. At level 6 the challenges tip is the one left on display, as there
// is a single tip at a time.
TEST(MapTips, TheModeTipsByLevelTheLaterOneWins) {
  struct Case {
    int level;
    const char* tip; // null: none
  } const cases[] = {{4, nullptr}, {5, "tut_pvp"}, {6, "tut_challenges"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    MapGame g;
    g.creature().level = c.level;
    g.openMap();
    const auto tip = tutorialTip(g);
    // Stops the case on a mismatch, so the checks below never read an absent tip or a null key.
    ASSERT_EQ(tip.has_value(), c.tip != nullptr);
    if (!tip)
      continue;
    // These tips hang on the game itself, not on a dot or panel inside the map.
    EXPECT_EQ(tip->parent, &g.game());
    EXPECT_EQ(tip->body, text(g, c.tip));
  }
}

TEST(MapTips, ClosingTheCupPanelAtLevel6OpensTheChallenges) {
  MapGame g;
  g.creature().level = 6;
  // With both flags set, opening the map brings up no mode tip that could be mistaken for the one
  // tested.
  g.game().gameVars.tutorial.pvp = true;
  g.game().gameVars.tutorial.challenges = true;
  scenes::MapScene& map = g.openMap();
  g.driver.advance(1);
  // Cleared after the map has opened, so closing the panel is what must show the tip and set the
  // flag again.
  g.game().gameVars.tutorial.challenges = false;
  g.driver.tap(g.dot("europe1"));
  g.driver.advance(0.8);
  g.driver.tap("torn_mc/btn_back");
  EXPECT_FALSE(map.cupPanel->torn_mc_visible);
  EXPECT_TRUE(g.game().gameVars.tutorial.challenges);
  const auto tip = tutorialTip(g);
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->body, text(g, "tut_challenges"));
}

TEST(MapLabBadge, TheLabButtonsCarryTheBadgeWhileAGeneCanBeMutated) {
  struct Case {
    int gems;
    bool badge;
  } const cases[] = {{999, true}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gems);
    MapGame g;
    g.game().gameVars.gems = {c.gems, c.gems, c.gems, c.gems};
    // Clears the mark on each gene, leaving the gems as the one difference between the two cases.
    for (Gene& gene : g.creature().skills)
      gene.justAdded = false;
    // Confirms the premise with the model's own answer first; if it failed, the badge checks below
    // would prove nothing.
    ASSERT_EQ(GeneActions(g.creature(), g.game().gameVars, *g.game()._txt, [] {}).canMutate(), c.badge);
    scenes::MapScene& map = g.openMap();
    g.driver.advance(1);
    // The badge is added to or left off the button, so its presence is tested, not its visibility.
    EXPECT_EQ(g.driver.tryFind("ui_mc/btn_lab/new_one") != nullptr, c.badge);
    g.driver.tap(g.dot("europe1"));
    EXPECT_EQ(g.driver.tryFind("torn_mc/btn_lab/new_one") != nullptr, c.badge);
    EXPECT_EQ(map.checkIfWeCanUpgrade(), c.badge);
  }
}

// Energy 14 is one short of the 15 a fight costs. The tap must then spend nothing, open the window
// in place of the battle, and leave the player on the map once the window is closed.
TEST(MapEnergy, TooLittleEnergyOpensTheEnergyWindow) {
  MapGame g;
  g.game().gameVars.energy = 14;
  g.openMap();
  g.driver.advance(1);
  g.driver.tap(g.dot("europe1"));
  g.driver.advance(0.8);
  g.driver.tap(g.row(0));
  ASSERT_NE(g.driver.tryFind("energyWindow_sp"), nullptr);
  EXPECT_EQ(g.game().gameVars.energy, 14);
  g.driver.tap("energyWindow_sp/close");
  EXPECT_EQ(g.driver.tryFind("energyWindow_sp"), nullptr);
  EXPECT_EQ(g.game().currentShowingScene, "scenes::MapScene");
}

} // namespace

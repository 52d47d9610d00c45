/*
 * Drives the trophy room through the real map scene: the helpers open the map, tap its trophy
 * button and read the room's display tree back. A trophy's id leads to its number, the number to a
 * child named "cup" plus that number, and the filters there tell dark from lit. Progress is
 * written straight into the game's variables and creatures before the room opens, because the
 * lights are expected to match the state at opening.
 */
#include "MapFixture.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/CupLevel.h"
#include "model/creatures/PlayableCreature.h"
#include "online/MobileAdsAndInapps.h"
#include "scenes/MapScene.h"
#include "ui/Ui.h"
#include "ui/Up.h"
#include "zembra/display/Movie.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The creatures are shared instances held by the manager, so a change made here is seen by the
// room. The name must be that of a playable creature, as the cast's result is dereferenced
// unchecked.
PlayableCreature& creature(const char* name) {
  return *dynamic_cast<PlayableCreature*>(CreaturesManager::inst->getInst(name));
}

// Dark is drawn with filters, so a trophy counts as lit only when both its holder and the holder's
// "sp" child have none.
bool lit(scenes::MapScene& map, const std::string& id) {
  const auto holder = std::static_pointer_cast<engine::DisplayObjectContainer>(
      map.trophyRoom->trophy_mc->childByName("cup" + std::to_string(map.trophyRoom->getNoOfCupCoordsById(id))));
  return holder->filters().empty() && holder->getChildByName("sp")->filters().empty();
}

scenes::MapScene& openRoom(MapGame& g) {
  scenes::MapScene& map = g.openMap();
  g.driver.advance(1);
  g.driver.tap(*map.ui_mc->childByName("btn_achi"));
  return map;
}

TEST(TrophyRoom, ANewGameShowsTwelveDarkTrophies) {
  MapGame g;
  scenes::MapScene& map = openRoom(g);
  ASSERT_EQ(map.trophyRoom->cupCoords.size(), 12u);
  EXPECT_EQ(map.trophyRoom->trophy_mc->parent(), &map);
  EXPECT_FALSE(map.map_mc->visible());
  EXPECT_FALSE(map.ui_mc->visible());
  EXPECT_EQ(map.getChildIndex(map.up.get()), map.numChildren() - 1) << "the top bar stays above the room";
  for (const auto& row : map.trophyRoom->cupCoords) {
    EXPECT_FALSE(lit(map, row.id)) << row.id;
    // Checks that a row's number leads back to the same row, since the display children are named
    // by number.
    EXPECT_EQ(map.trophyRoom->getCupCoordsByNo(row.no).id, row.id);
  }
  EXPECT_EQ(map.trophyRoom->getCupCoordsByNo(8).nametxt, "Europe Cup");
}

std::string label(const engine::DisplayObjectContainer& parent, const char* name) {
  return static_cast<const engine::TextField&>(*parent.getChildByName(name)).text();
}

TEST(TrophyRoom, TheTrophyButtonAlsoAsksForThePlatformsAchievementsView) {
  MapGame g;
  scriptSignedInGameService();
  const auto& calls = headlessPlatform().gameService().calls();
  // Counted before the room opens and compared as a difference, so calls already in the list do
  // not matter.
  const auto before = std::count(calls.begin(), calls.end(), "showAchievements");
  openRoom(g);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "showAchievements"), before + 1);
}

TEST(TrophyRoom, AFingerOnATrophyShowsItsTooltipUntilItIsLiftedAnywhere) {
  MapGame g;
  scenes::MapScene& map = openRoom(g);
  Ui& ui = *g.game()._ui;
  const auto& holder = *map.trophyRoom->trophy_mc->childByName("cup8");
  // Press without release: the finger stays down through the next steps until releaseAt.
  g.driver.press(holder);
  ASSERT_TRUE(ui.showingTip);
  EXPECT_EQ(label(*ui._tip_mc, "title_txt"), "Europe Cup");
  EXPECT_EQ(label(*ui._tip_mc, "txt_txt"), "Win Europe Cup");
  g.driver.advance(1);
  EXPECT_TRUE(ui.showingTip) << "held on the trophy";
  g.driver.moveTo({700, 580});
  g.driver.advance(0.2);
  EXPECT_TRUE(ui.showingTip) << "held outside the trophy";
  g.driver.releaseAt({700, 580});
  EXPECT_FALSE(ui.showingTip);
  EXPECT_EQ(ui._tip_mc->parent(), nullptr);
}

TEST(TrophyRoom, TrophiesFollowEveryCreaturesProgress) {
  // Twenty wins at five a cup: fights 0 to 4 go to europe1 and 15 to 19 to europe4, the cup that
  // completes the continent.
  MapGame g;
  // Europe's final cup won only with the rat, while the dog is selected.
  for (int fight = 0; fight < 20; ++fight)
    creature("rat").worldCup.winTour("europe" + std::to_string(fight / 5 + 1), g.game().gameVars.tutorial,
                                     g.game().lastWonObj);
  creature("rat").level = 10;
  creature("turtle").level = 10;
  creature("cat").level = 10;
  // Rank 24 lies between the two rank trophies: past 10, one short of 25.
  g.game().gameVars.challenges.rankup.rank = 24;
  g.game().gameVars.multiplayer.wins = 25;
  g.game().lastWonObj = {};
  scenes::MapScene& map = openRoom(g);
  struct Case {
    const char* id;
    bool lit;
  } const cases[] = {{"win_europe", true},     {"win_africa", false},  {"get_lvl10_cat", true},
                     {"get_lvl10_dog", false}, {"challenges10", true}, {"challenges25", false},
                     {"win_pvp25", true},      {"win_pvpx4", false},   {"win_namerica", false}};
  for (const Case& c : cases)
    EXPECT_EQ(lit(map, c.id), c.lit) << c.id;
  g.screenshot("map_trophy_room");

  // Back on the map the mode is set up again; a trophy earned since lights at the next opening.
  g.driver.tap(*map.trophyRoom->trophy_mc->childByName("btn_back"));
  EXPECT_EQ(map.trophyRoom->trophy_mc->parent(), nullptr);
  EXPECT_TRUE(map.map_mc->visible());
  // One more rank reaches 25 while the room is closed; only a fresh reading at the next opening
  // can light the trophy.
  g.game().gameVars.challenges.rankup.rank = 25;
  g.driver.advance(1);
  g.driver.tap(*map.ui_mc->childByName("btn_achi"));
  EXPECT_TRUE(lit(map, "challenges25"));
  EXPECT_TRUE(lit(map, "win_europe"));
}

} // namespace

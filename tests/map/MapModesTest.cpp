/*
 * Checks the two modes of the world map, the world cup and the challenges, and the rank ladder
 * that the challenges show. Tests write level, energy, flags or ladder state into the game first,
 * because the map's set-up reads them, raises flags and settles the result of the last fight. They
 * then tap dots and buttons and look at the scene, the fight ticket and the saved record.
 * openChallenges is the common way in, and it returns one second after the set-up.
 */
#include "MapFixture.h"
#include "engine/display/TextField.h"
#include "model/creatures/PlayableCreature.h"
#include "scenes/MapScene.h"
#include "ui/Ui.h"
#include "zembra/display/Movie.h"

#include <gtest/gtest.h>

namespace {

// The cast is unchecked, so the name must be that of a movie clip.
zembra::Movie& uiButton(scenes::MapScene& map, const std::string& name) {
  return *std::static_pointer_cast<zembra::Movie>(map.ui_mc->childByName(name));
}

zembra::Movie& rankupDot(scenes::MapScene& map) {
  return *std::static_pointer_cast<zembra::Movie>(map.map_mc->childByName("challengeDot"));
}

// A creature of `level` on the map in the challenge mode, with the challenges open.
scenes::MapScene& openChallenges(MapGame& g, int level = 6) {
  // Level, flags and mode must be in place before openMap, whose set-up chooses the mode from
  // them. The second that follows carries the map past the half second in which its mode buttons
  // are dead.
  g.creature().level = level;
  g.game().gameVars.tutorial.challenges = true;
  g.game().gameVars.tutorial.pvp = true;
  g.game().gameVars.currentMode = "challenge";
  scenes::MapScene& map = g.openMap();
  g.driver.advance(1);
  return map;
}

// The result refers into the record passed in, so callers copy it to keep it beyond that record.
const nlohmann::json& savedLadder(const nlohmann::json& record) {
  return record.at("gameVars").at("challenges").at("rankup");
}

TEST(MapModes, ALevel6WorldCupSetUpOpensTheChallengesTwoSecondsLater) {
  MapGame g;
  g.creature().level = 6;
  scenes::MapScene& map = g.openMap();
  const TutorialFlags& flags = g.game().gameVars.tutorial;
  // Both flags are up as soon as the set-up has run; only the lock's opening waits for the two
  // seconds.
  EXPECT_TRUE(flags.pvp);
  EXPECT_TRUE(flags.challenges);
  zembra::Movie& challenges = uiButton(map, "btn_challenges");
  EXPECT_FALSE(challenges.getChildByName("restr_txt")->visible());
  EXPECT_NE(challenges.getChildByName("new_one"), nullptr) << "the mod challenge is still new";
  auto& lock = static_cast<zembra::Movie&>(*challenges.getChildByName("lock_mc"));
  // 1.9 s and then 0.2 s more enclose the two-second mark: first the lock is still on frame 0,
  // then its sound has played once.
  g.driver.advance(1.9);
  EXPECT_EQ(lock.state(), zembra::Movie::STOPPED);
  EXPECT_EQ(lock.frame(), 0);
  g.driver.advance(0.2);
  EXPECT_EQ(g.traced("playSound: use"), 1);
  g.driver.advance(1);
  // Frames count from 0, so the last one is numFrames() - 1.
  EXPECT_EQ(lock.frame(), lock.numFrames() - 1) << "the lock opened";

  g.driver.tap(challenges);
  EXPECT_EQ(map.mapMode, "challenge");
  EXPECT_EQ(g.game().gameVars.currentMode, "challenge");
  EXPECT_EQ(challenges.getChildByName("new_one"), nullptr) << "the challenge set-up takes the badge away";
}

TEST(MapModes, ALevel5CreatureGetsThePvpStepOnlyAndKeepsTheLock) {
  MapGame g;
  g.creature().level = 5;
  scenes::MapScene& map = g.openMap();
  // Well past the two seconds after which the challenges would open at level 6.
  g.driver.advance(3);
  EXPECT_TRUE(g.game().gameVars.tutorial.pvp);
  EXPECT_FALSE(g.game().gameVars.tutorial.challenges);
  zembra::Movie& challenges = uiButton(map, "btn_challenges");
  EXPECT_EQ(static_cast<engine::TextField&>(*challenges.getChildByName("restr_txt")).text(),
            "higher level required: 6");
  // Without a touch listener the button gives no answer to a tap.
  EXPECT_FALSE(challenges.hasEventListener(engine::Event::TOUCH));
  EXPECT_EQ(challenges.getChildByName("new_one"), nullptr);
}

TEST(MapModes, TheChallengeModeShowsOnlyTheLadderDotsOnATintedMap) {
  MapGame g;
  scenes::MapScene& map = openChallenges(g);
  EXPECT_EQ(map.mapMode, "challenge");
  EXPECT_DOUBLE_EQ(map.map_mc->scaleX(), 0.65);
  EXPECT_TRUE(rankupDot(map).visible());
  EXPECT_TRUE(map.map_mc->childByName("challengeDotMod")->visible());
  EXPECT_FALSE(map.map_mc->childByName("europe")->visible());
  EXPECT_FALSE(map.map_mc->childByName("europe1")->visible());
  // The tint is a filter on the map's picture.
  EXPECT_FALSE(engine::Driver::findBelow(*map.map_mc->contents, "map_bmp")->filters().empty());

  // Within half a second of a set-up the mode buttons are dead.
  g.driver.tap(uiButton(map, "btn_world_cup"));
  g.driver.advance(0.2);
  g.driver.tap(uiButton(map, "btn_world_cup"));
  EXPECT_EQ(map.mapMode, "worldcup");
  // Going over to the world cup is a set-up too, so this tap falls into a new dead half second and
  // the mode stays.
  g.driver.tap(uiButton(map, "btn_challenges"));
  EXPECT_EQ(map.mapMode, "worldcup");
}

TEST(MapModes, ARankFightCostsFifteenEnergyAndFacesAnEnemyAtRankPlusNine) {
  struct Case {
    int level;
    int stars;
    bool halved;
  } const cases[] = {{6, 0, false}, {9, 2, false}, {10, 1, true}};
  // Every case boots its own game, since a tap on the dot spends energy and leaves a ticket
  // behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    MapGame g;
    // Just the price of one fight, so the tap must leave 0.
    g.game().gameVars.energy = 15;
    g.game().gameVars.challenges.rankup.stars = c.stars;
    scenes::MapScene& map = openChallenges(g, c.level);
    g.driver.tap(rankupDot(map));
    EXPECT_EQ(g.game().gameVars.energy, 0);
    // The cost is in the record before the battle scene opens, so leaving during the fight does
    // not give it back.
    EXPECT_EQ(g.savedRecord().at("gameVars").at("energy"), 0);
    ASSERT_TRUE(g.game().selectedTournament);
    const FightTicket& ticket = *g.game().selectedTournament;
    EXPECT_EQ(ticket.challenge, "rankup");
    EXPECT_EQ(ticket.tournament, "africa");
    ASSERT_TRUE(ticket.enemy);
    EXPECT_EQ(ticket.enemy->id, "africa2-3");
    // The ladder starts at rank 1, so the enemy is at 1 + 9 = 10 in all three cases, whatever the
    // creature's level.
    EXPECT_EQ(ticket.enemy->level, 10);
    EXPECT_GE(ticket.reward.money, 70);
    EXPECT_LE(ticket.reward.money, 99);
    for (int k = 0; k < 4; ++k) {
      EXPECT_GE(ticket.reward.gems[k], 0);
      // The first three gems go up to 3 and the fourth up to 1. Halving is whole-number division,
      // so at level 10 the limits become 3 / 2 = 1 and 1 / 2 = 0.
      EXPECT_LE(ticket.reward.gems[k], (k < 3 ? 3 : 1) / (c.halved ? 2 : 1)) << k;
    }
    // Of the three cases only the one with 2 stars promises the key.
    EXPECT_EQ(ticket.reward.key, c.stars >= 2);
    EXPECT_TRUE(framesUntil(
        g.driver, [&] { return g.game().currentShowingScene == "scenes::BattleScene"; }, "the rank fight"));
    g.driver.advance(0.5);
  }
}

TEST(MapModes, TooLittleEnergyAsksForTheShopOrOpensTheEnergyWindow) {
  struct Case {
    bool lowEnergyDone;
    bool window;
  } const cases[] = {{false, false}, {true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lowEnergyDone);
    MapGame g;
    // One short of the price of 15.
    g.game().gameVars.energy = 14;
    g.game().gameVars.tutorial.lowEnergy = c.lowEnergyDone;
    scenes::MapScene& map = openChallenges(g);
    g.driver.tap(rankupDot(map));
    // The lowEnergy flag picks one of two answers: the shop question while it is unset, the energy
    // window once it is set. In both cases energy stays and no ticket is made.
    EXPECT_EQ(g.game()._ui->_yesFunction == "showShopBattery", !c.window);
    EXPECT_EQ(g.driver.tryFind("energyWindow_sp") != nullptr, c.window);
    EXPECT_EQ(g.game().gameVars.energy, 14);
    EXPECT_FALSE(g.game().selectedTournament);
  }
}

TEST(MapModes, TheSecretLabOpensTheModLabWithoutEnergy) {
  MapGame g;
  g.game().gameVars.energy = 0;
  scenes::MapScene& map = openChallenges(g);
  g.driver.tap(*map.map_mc->childByName("challengeDotMod"));
  EXPECT_TRUE(framesUntil(
      g.driver, [&] { return g.game().currentShowingScene == "scenes::WindowsModScene"; }, "the mod lab"));
  EXPECT_EQ(g.game().gameVars.energy, 0);
  g.driver.advance(0.5);
}

TEST(MapModes, TheThirdStarRaisesTheRankInTheRecordAtOnce) {
  MapGame g;
  // A reference to the live state, so it also shows what the map's set-up changes; the saved
  // record is compared with it below.
  RankupState& ladder = g.game().gameVars.challenges.rankup;
  ladder.stars = 3;
  // The result must be there before the map opens: the set-up acts on it once and then blanks it,
  // so a later visit does not count it again.
  g.game().lastWonObj.challenge = "rankup_win";
  scenes::MapScene& map = openChallenges(g);
  EXPECT_EQ(*g.game().lastWonObj.challenge, "");
  const nlohmann::json saved = savedLadder(g.savedRecord());
  EXPECT_EQ(saved.at("rank"), 2);
  EXPECT_EQ(saved.at("stars"), 0);
  const std::string position = saved.at("position");
  // Positions and enemy ids both begin with their continent, and four letters are enough to
  // compare them.
  EXPECT_NE(position.substr(0, 4), "afri") << "the dot leaves its continent";
  const std::string enemy = saved.at("enemyLookId");
  EXPECT_EQ(enemy.substr(0, 4), position.substr(0, 4)) << "the new enemy lives on the new continent";
  EXPECT_EQ(saved.at("position"), ladder.position);

  auto& rank = static_cast<engine::TextField&>(*rankupDot(map).getChildByName("rank_txt"));
  EXPECT_EQ(rank.text(), "1") << "the dot shows the rise only after the third star's animation";
  // The dot still shows rank 1 one second after the set-up and has 2 by 2.1 s, although the record
  // held 2 from the start.
  g.driver.advance(1.1);
  EXPECT_EQ(rank.text(), "2");
  EXPECT_FALSE(rankupDot(map).getChildByName("star3")->visible());
}

TEST(MapModes, LadderResultsOnTheMap) {
  struct Case {
    const char* result;
    int starsBefore;
    int starsAfter;
  } const cases[] = {
      {"rankup_lose", -1, 0},                       // a loss at no star shows as 0 and is saved so
      {"rankup_lose", 1, 1},  {"rankup_win", 0, 0}, // a win from -1 stars: a new enemy, no star to pop
      {"rankup_win", 2, 2},   {"mod_win", 1, 1},
  };
  // The set-up adds no star for a win: 2 stays 2 and 0 stays 0. It raises -1 to 0 after a loss and
  // leaves the rank at 1 throughout.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.result) + " " + std::to_string(c.starsBefore));
    MapGame g;
    RankupState& ladder = g.game().gameVars.challenges.rankup;
    ladder.stars = c.starsBefore;
    g.game().lastWonObj.challenge = c.result;
    scenes::MapScene& map = openChallenges(g);
    EXPECT_EQ(*g.game().lastWonObj.challenge, "");
    const nlohmann::json saved = savedLadder(g.savedRecord());
    EXPECT_EQ(saved.at("stars"), c.starsAfter);
    EXPECT_EQ(saved.at("rank"), 1);
    const std::string enemy = saved.at("enemyLookId");
    // Only a ladder win brings a new enemy; after a loss or a mod win the old one stays. In an id
    // such as africa2-3, character 6 is the cup and character 8 the fight, so the checks allow any
    // other enemy of Africa within those limits.
    if (std::string(c.result) == "rankup_win") {
      EXPECT_NE(enemy, "africa2-3");
      EXPECT_EQ(enemy.substr(0, 6), "africa");
      EXPECT_NE(enemy.substr(6, 1), "4") << "no cup-4 enemy";
      EXPECT_NE(enemy.substr(8, 1), "5") << "no fifth fight";
    } else {
      EXPECT_EQ(enemy, "africa2-3");
    }
    // Stars light up from the first: with 2 stars, star1 and star2 show and star3 is hidden.
    for (int s = 1; s <= 3; ++s)
      EXPECT_EQ(rankupDot(map).getChildByName("star" + std::to_string(s))->visible(), c.starsAfter >= s) << s;
  }
}

TEST(MapModes, RankFramesFollowTheRank) {
  struct Case {
    int rank;
    int frame;
  } const cases[] = {{1, 0}, {9, 0}, {10, 1}, {14, 1}, {15, 2}, {49, 8}, {50, 9}, {73, 9}};
  // The pairs sit on both sides of each step and fit rank / 5 - 1 in whole numbers, held between 0
  // and 9: 9 gives 0, 10 gives 1, 49 gives 8, and 73 would give 13 but stops at 9.
  for (const Case& c : cases) {
    MapGame g;
    g.game().gameVars.challenges.rankup.rank = c.rank;
    // Opened without the challenge mode: the ladder dot is there and has its frame in the world
    // cup as well.
    scenes::MapScene& map = g.openMap();
    EXPECT_EQ(static_cast<zembra::Movie&>(*rankupDot(map).getChildByName("rank_frame")).frame(), c.frame) << c.rank;
  }
}

} // namespace

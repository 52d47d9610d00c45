/*
 * Follows the map scene through a player's round: dots and zooming, the cup panel, the start of a
 * fight, and the return from a battle. Progress is made in the model by win(), which also leaves
 * the event of the last win in lastWonObj. The map's set-up consumes that event and plays the
 * matching steps on the clock, so those tests advance to just before and just after each step.
 * Tests that want only the resulting state clear the event before openMap.
 */
#include "scenes/MapScene.h"

#include "MapFixture.h"
#include "engine/assets/AssetManager.h"
#include "engine/display/TextField.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/CupLevel.h"
#include "model/creatures/PlayableCreature.h"
#include "online/MobileAdsAndInapps.h"
#include "ui/Ui.h"
#include "zembra/display/Movie.h"

#include <gtest/gtest.h>

namespace {

// The ids double as dot names; a cup's dot adds its number, as in "europe1".
const char* const kContinents[] = {"europe", "africa", "asia", "samerica", "ocean", "namerica"};

engine::DisplayObject& child(const engine::DisplayObjectContainer& parent, const std::string& path) {
  auto found = engine::Driver::findBelow(parent, path);
  if (!found)
    throw std::runtime_error("no " + path);
  return *found;
}

// A missing path throws instead of counting as hidden, so a misspelt path cannot pass an
// EXPECT_FALSE.
bool shown(const engine::DisplayObjectContainer& parent, const std::string& path) {
  return child(parent, path).visible();
}

std::string label(const engine::DisplayObjectContainer& parent, const std::string& path) {
  return static_cast<const engine::TextField&>(child(parent, path)).text();
}

// Whether the movie at `path` stands on the frame of `label`; the probe jumps there and back, which a stopped
// movie does not notice.
bool atLabel(const engine::DisplayObjectContainer& parent, const std::string& path, const std::string& label) {
  auto& movie = static_cast<zembra::Movie&>(child(parent, path));
  // Compares frame numbers, so the answer is true only on the very frame the label names, not on
  // later frames of the same section. The path must lead to a Movie, as the cast is unchecked.
  const int frame = movie.frame();
  movie.goTo(label);
  const bool same = movie.frame() == frame;
  movie.goTo(frame);
  return same;
}

// The lookup returns a variant; std::get throws if the id names something other than a cup level.
// The reference is to the live model, so later wins and replays show through it.
const CupLevel& cup(MapGame& g, const std::string& id) {
  return *std::get<CupLevel*>(g.creature().worldCup.getTournamentById(id));
}

// Each win overwrites the event, so the last one counts. One win in europe1 leaves "enemy", its
// fifth leaves "level", and the fifth of europe4 after the other cups leaves "stage". Zero fights
// change nothing.
void win(MapGame& g, const std::string& id, int fights) {
  for (int i = 0; i < fights; ++i)
    g.creature().worldCup.winTour(id, g.game().gameVars.tutorial, g.game().lastWonObj);
}

// Back from the battle after winning `fights` fights of the cup: the ticket names the cup, the won event says what
// the last win brought.
void returnFromCup(MapGame& g, const std::string& id, int fights) {
  FightTicket ticket;
  ticket.tournament = id;
  g.game().selectedTournament = ticket;
  win(g, id, fights);
}

// Finds the creature by name but the cup by position, both counted from 0: continent 0, level 0 is
// europe1. The result refers into the record passed in, which must outlive it.
const nlohmann::json& savedCup(const nlohmann::json& record, const std::string& creature, int continent, int level) {
  for (const auto& row : record.at("availableCreatures"))
    if (row.at("name") == creature)
      return row.at("worldCup").at(continent).at("levels").at(level);
  throw std::runtime_error("no creature " + creature + " in the record");
}

TEST(MapScene, AFirstArrivalShowsTheSixContinentsThenZoomsOntoEurope) {
  MapGame g;
  scenes::MapScene& map = g.openMap();
  // One frame shows the opening view before the zoom onto Europe has begun.
  g.driver.frame();
  EXPECT_EQ(map.currentShowing, "allContinents");
  EXPECT_EQ(map.mapMode, "worldcup");
  for (const char* id : kContinents) {
    SCOPED_TRACE(id);
    zembra::Movie& dot = g.dot(id);
    EXPECT_TRUE(dot.visible());
    // On a new game Europe is the one open continent; the other five carry a lock and no small
    // background.
    const bool europe = std::string(id) == "europe";
    EXPECT_EQ(shown(dot, "lock"), !europe);
    EXPECT_EQ(shown(dot, "btn/bg_small"), europe);
    EXPECT_FALSE(g.dot(std::string(id) + "1").visible());
  }
  EXPECT_FALSE(shown(*map.ui_mc, "btn_back"));

  // The name of the view changes when the zoom arrives, not when it starts. The centring is due
  // 0.5 s after the set-up, so at 0.45 s the old name stands and by 0.85 s the glide is over.
  g.driver.advance(0.45);
  EXPECT_EQ(map.currentShowing, "allContinents");
  g.driver.advance(0.4);
  EXPECT_EQ(map.currentShowing, "europe");
  EXPECT_DOUBLE_EQ(map.map_mc->scaleX(), 1.5);
  for (const char* id : {"europe1", "europe2", "europe3", "europe4"})
    EXPECT_TRUE(g.dot(id).visible()) << id;
  EXPECT_FALSE(g.dot("europe").visible());
  EXPECT_TRUE(shown(*map.ui_mc, "btn_back"));
  EXPECT_TRUE(shown(g.dot("europe1"), "btn/bg"));
  EXPECT_TRUE(shown(g.dot("europe2"), "lock"));
}

TEST(MapScene, CupDotsShowTheirCupsState) {
  MapGame g;
  // Five wins complete a cup and open the next, so the cups have to be won in order.
  win(g, "europe1", 5);
  win(g, "europe2", 2);
  win(g, "europe3", 0);
  // The assignment yields the money variable itself, so it is set to 300 and handed over in one
  // expression. That is exactly the price of a replay.
  g.creature().worldCup.replayCup("europe1", g.game().gameVars.money = 300);
  win(g, "europe1", 2);
  // Without this the map would play the steps of the last win and the dots would not be at rest
  // when they are read.
  g.game().lastWonObj = {};
  scenes::MapScene& map = g.openMap();
  g.driver.advance(1);
  ASSERT_EQ(map.currentShowing, "europe");

  zembra::Movie& replaying = g.dot("europe1");
  EXPECT_TRUE(shown(replaying, "btn/bg"));
  EXPECT_FALSE(shown(replaying, "btn/bg_small"));
  // The play button's "tap" frame marks a replay; a cup being fought for the first time, like
  // europe2 below, stands on "default".
  EXPECT_TRUE(atLabel(replaying, "btn/btn_play", "tap"));
  for (int k = 1; k <= 5; ++k) {
    EXPECT_TRUE(shown(replaying, "btn/pb" + std::to_string(k))) << k;
    // Two wins since the replay began fill the first two marks, while the five backgrounds are
    // shown throughout. The five wins of the first round no longer count here.
    EXPECT_EQ(shown(replaying, "btn/p" + std::to_string(k)), k <= 2) << k;
    EXPECT_FALSE(shown(replaying, "btn/pb" + std::to_string(k) + "_1")) << k;
  }
  zembra::Movie& open = g.dot("europe2");
  EXPECT_TRUE(shown(open, "btn/bg"));
  EXPECT_TRUE(atLabel(open, "btn/btn_play", "default"));
  EXPECT_TRUE(shown(open, "btn/p2"));
  EXPECT_FALSE(shown(open, "btn/p3"));
  EXPECT_TRUE(shown(g.dot("europe4"), "lock"));
}

TEST(MapScene, TheEurope1PanelListsFiveFightsWithRiskLabelsAndOffersTheFirst) {
  MapGame g;
  g.game().gameVars.tutorial.map_1 = -1;
  scenes::MapScene& map = g.openMap();
  g.driver.advance(1);
  g.driver.tap(g.dot("europe1"));
  g.driver.advance(0.8);
  ASSERT_TRUE(map.cupPanel->torn_mc_visible);
  EXPECT_TRUE(map.cupPanel->torn_mc->visible());
  // An open panel takes over the screen: the map's buttons and the banner are hidden and the map
  // stops taking touches, so a drag on the panel can't move it. Closing must restore the buttons
  // and the touches.
  EXPECT_FALSE(map.ui_mc->visible());
  EXPECT_FALSE(map.map_mc->touchAttached());
  EXPECT_FALSE(g.game().ads().bannerVisible());

  const auto& roster = CreaturesManager::inst->enemyCreatures;
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    zembra::Movie& row = g.row(i);
    // Enemy ids are the cup's id, a dash and a number from 1, so row 0 belongs to "europe1-1".
    const EnemyRecord& enemy = *roster.returnCreatureById("europe1-" + std::to_string(i + 1));
    EXPECT_EQ(label(row, "name_txt"), g.game()._txt->text(enemy.name));
    EXPECT_EQ(label(row, "level_txt"), "LEVEL: " + std::to_string(enemy.level));
    // Checks only that the row shows what the panel computes; the thresholds themselves are pinned
    // in the next test.
    EXPECT_EQ(label(row, "risk_txt"), map.cupPanel->calculateRiskLevel(enemy.level).txt);
    EXPECT_EQ(shown(row, "fight"), i == 0);
    // The crown marks the final, the fifth and last row.
    EXPECT_EQ(shown(row, "crown"), i == 4);
    EXPECT_TRUE(atLabel(row, "state", i == 0 ? "next" : "locked"));
    EXPECT_EQ(row.filters().size(), 1u) << "row 0 glows, the locked rows are greyed";
    EXPECT_DOUBLE_EQ(row.alpha(), 1);
  }
  // The count above can't tell a glow from a grey filter, so the kind is checked for the row on
  // offer.
  EXPECT_TRUE(std::holds_alternative<engine::GlowFilter>(g.row(0).filters()[0]));
  EXPECT_FALSE(shown(*map.cupPanel->torn_mc, "btn_replay"));
  g.screenshot("map_europe_cup_panel");

  g.driver.tap(child(*map.cupPanel->torn_mc, "btn_back"));
  EXPECT_FALSE(map.cupPanel->torn_mc_visible);
  EXPECT_TRUE(map.ui_mc->visible());
  EXPECT_TRUE(map.map_mc->touchAttached());
}

// For a creature of level 4, an enemy up to its own level is LOW, levels 5 and 7 are MID and 8 is
// HIGH. The cases sit on the edges, where an off-by-one in the comparison would show.
TEST(MapScene, RiskLabelsCompareTheEnemysLevelWithTheCreatures) {
  MapGame g;
  g.creature().level = 4;
  scenes::MapScene& map = g.openMap();
  struct Case {
    int enemyLevel;
    const char* txt;
    std::uint32_t color;
  } const cases[] = {
      {1, "LOW", 0x00CC00}, {4, "LOW", 0x00CC00}, {5, "MID", 0xFFCC00}, {7, "MID", 0xFFCC00}, {8, "HIGH", 0xFF0000}};
  for (const Case& c : cases) {
    const auto risk = map.cupPanel->calculateRiskLevel(c.enemyLevel);
    EXPECT_EQ(risk.txt, c.txt) << c.enemyLevel;
    EXPECT_EQ(risk.color, c.color) << c.enemyLevel;
  }
}

// The price is 15. Energy of exactly 15 still starts the fight and leaves 0, while 14 is refused
// with the record untouched.
TEST(MapScene, AFightStartPaysAndSavesTheEnergyWritesTheTicketAndLeavesForTheBattle) {
  struct Case {
    int energy;
    bool starts;
  } const cases[] = {{100, true}, {15, true}, {14, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.energy);
    MapGame g;
    g.game().gameVars.energy = c.energy;
    g.game().gameVars.tutorial.map_2 = 0;
    g.openMap();
    g.driver.advance(1);
    g.driver.tap(g.dot("europe1"));
    g.driver.advance(0.8);
    // Taken after the panel is open, so any difference found later comes from the tap on the row.
    const nlohmann::json before = g.savedRecord();
    g.driver.tap(g.row(0));

    EXPECT_EQ(g.game().gameVars.tutorial.map_2, -1) << "the tutorial step is taken either way";
    EXPECT_EQ(g.game().gameVars.tutorial.lab_mutate, 0);
    if (!c.starts) {
      EXPECT_EQ(g.game().gameVars.energy, 14);
      EXPECT_FALSE(g.game().selectedTournament);
      EXPECT_EQ(g.savedRecord(), before) << "nothing is saved";
      g.driver.advance(0.5);
      EXPECT_EQ(g.game().currentShowingScene, "scenes::MapScene");
      continue;
    }
    EXPECT_EQ(g.game().gameVars.energy, c.energy - 15);
    // The payment is in the saved record straight after the tap, before the battle scene appears.
    EXPECT_EQ(g.savedRecord().at("gameVars").at("energy"), c.energy - 15);
    ASSERT_TRUE(g.game().selectedTournament);
    const FightTicket& ticket = *g.game().selectedTournament;
    ASSERT_TRUE(ticket.enemy);
    EXPECT_EQ(ticket.enemy->id, "europe1-1");
    EXPECT_EQ(ticket.tournament, "europe1");
    // The ticket carries the reward of the chosen fight, here the cup's first.
    EXPECT_EQ(ticket.reward, cup(g, "europe1").enemies[0].reward);
    EXPECT_FALSE(ticket.tutorial);
    EXPECT_TRUE(ticket.challenge.empty());
    EXPECT_TRUE(framesUntil(
        g.driver, [&] { return g.game().currentShowingScene == "scenes::BattleScene"; }, "the battle"));
    EXPECT_EQ(Game::assets->getByteArray("map"), nullptr) << "the map's archive is freed";
    // The battle's library finishes loading before the game ends.
    g.driver.advance(0.5);
  }
}

// The model already holds the win when the map opens, but the panel first shows the old state and
// then catches up: it reopens at 1 s, marks the beaten enemy at 1.5 s and offers the next fight at
// 2 s.
TEST(MapScene, TheReturnFromAWonFightReopensThePanelAndAnimatesTheWin) {
  MapGame g;
  returnFromCup(g, "europe1", 1);
  ASSERT_EQ(g.game().lastWonObj.what, "enemy");
  scenes::MapScene& map = g.openMap();
  // Sounds are counted from here, so only plays caused by the steps below matter.
  const int arm = g.played("arm6");
  const int open = g.played("open");

  // 0.95 s is just short of the reopening at 1 s; the next 0.1 s passes it.
  g.driver.advance(0.95);
  EXPECT_FALSE(map.cupPanel->torn_mc_visible);
  g.driver.advance(0.1);
  ASSERT_TRUE(map.cupPanel->torn_mc_visible);
  EXPECT_FALSE(g.game().lastWonObj.won) << "the world-cup set-up consumes the event";
  EXPECT_FALSE(shown(g.row(0), "dead"));
  EXPECT_FALSE(shown(g.row(1), "fight"));

  g.driver.advance(0.45); // 1.5 s after the set-up
  EXPECT_TRUE(shown(g.row(0), "dead"));
  EXPECT_TRUE(atLabel(g.row(0), "state", "completed"));
  EXPECT_EQ(g.played("arm6"), arm + 1);
  EXPECT_FALSE(shown(g.row(1), "fight"));

  g.driver.advance(0.5); // 2 s
  EXPECT_TRUE(shown(g.row(1), "fight"));
  EXPECT_TRUE(atLabel(g.row(1), "state", "next"));
  EXPECT_EQ(g.played("open"), open + 1);
  EXPECT_FALSE(shown(g.row(2), "fight"));

  // Reaches 3 s, beyond the moment at which a second win would have asked for a rating.
  g.driver.advance(1);
  EXPECT_FALSE(g.game().gameVars.tutorial.rate) << "no rating prompt after europe1-1";
  EXPECT_NE(g.game()._ui->_yesFunction, "rate1");
}

TEST(MapScene, LeavingBeforeTheReopeningDropsThePanelsSteps) {
  MapGame g;
  returnFromCup(g, "europe1", 2);
  g.openMap();
  const int arm = g.played("arm6");
  // At 1.2 s the steps due at 1.5 s, the defeat mark and the rating flag, are still waiting.
  // Closing the scene must cancel them, or they would act on a panel that is gone.
  g.driver.advance(1.2);
  g.game().closeScene();
  g.driver.advance(3);
  EXPECT_EQ(g.played("arm6"), arm) << "the defeat mark's step died with the scene";
  EXPECT_FALSE(g.game().gameVars.tutorial.rate);
  EXPECT_EQ(g.game().currentShowingScene, "mainMenu");
}

// The flag is set and saved by 1.5 s, while the prompt itself comes later, by 2.4 s. The record
// thus already says the question was asked before the player sees it.
TEST(MapScene, TheSecondWonFightAsksForARatingOnce) {
  MapGame g;
  returnFromCup(g, "europe1", 2);
  g.openMap();
  g.driver.advance(1.5);
  EXPECT_TRUE(g.game().gameVars.tutorial.rate);
  EXPECT_TRUE(g.savedRecord().at("gameVars").at("tutorial").at("rate"));
  EXPECT_NE(g.game()._ui->_yesFunction, "rate1");
  g.driver.advance(0.9);
  EXPECT_EQ(g.game()._ui->_yesFunction, "rate1");
}

TEST(MapScene, TheWonFinalOfEurope4OpensAfricaWithItsLockAndCentresOnIt) {
  MapGame g;
  // Twenty wins, cup by cup; the final of the last cup finishes the continent and leaves the
  // "stage" event.
  for (int cupNo = 1; cupNo <= 4; ++cupNo)
    win(g, "europe" + std::to_string(cupNo), 5);
  ASSERT_EQ(g.game().lastWonObj.what, "stage");
  scenes::MapScene& map = g.openMap();
  zembra::Movie& africa = g.dot("africa");
  // The model has Africa open, but its dot is put back under the lock so that the opening can be
  // played. Until that ends it has no touch listener and can't be tapped.
  EXPECT_TRUE(shown(africa, "lock")) << "locked again at once";
  EXPECT_FALSE(africa.hasEventListener(engine::Event::TOUCH));
  const int fanfares = g.played("openFinal");

  // Brackets the fanfare: nothing at 1.15 s, one play by 1.25 s.
  g.driver.advance(1.15);
  EXPECT_EQ(g.played("openFinal"), fanfares);
  g.driver.advance(0.1);
  EXPECT_EQ(g.played("openFinal"), fanfares + 1);
  EXPECT_EQ(static_cast<zembra::Movie&>(child(africa, "lock")).state(), zembra::Movie::PLAYING);
  g.driver.advance(1);
  EXPECT_TRUE(africa.hasEventListener(engine::Event::TOUCH));
  EXPECT_EQ(map.currentShowing, "allContinents") << "no centring at 0.5 s after a stage";
  g.driver.advance(0.8); // 3.05 s: the glide that starts at 2.7 s has ended
  EXPECT_EQ(map.currentShowing, "africa");
  EXPECT_TRUE(g.dot("africa1").visible());
}

// A cup's final centres on the continent first and then opens the next dot: the view has arrived
// by 0.9 s, the fanfare has sounded by 1.25 s, and by 2.25 s the lock is gone and the dot takes
// touches.
TEST(MapScene, AWonCupFinalOpensTheNextCupsDot) {
  MapGame g;
  returnFromCup(g, "europe1", 5);
  ASSERT_EQ(g.game().lastWonObj.what, "level");
  scenes::MapScene& map = g.openMap();
  zembra::Movie& europe2 = g.dot("europe2");
  EXPECT_TRUE(shown(europe2, "lock"));
  EXPECT_FALSE(shown(europe2, "btn/bg"));
  EXPECT_FALSE(europe2.hasEventListener(engine::Event::TOUCH));
  g.driver.advance(0.9);
  EXPECT_EQ(map.currentShowing, "europe") << "centred 0.5 s after the set-up";
  EXPECT_FALSE(map.cupPanel->torn_mc_visible) << "a final reopens no panel";
  g.driver.advance(0.35);
  EXPECT_EQ(g.played("openFinal"), 1);
  g.driver.advance(1);
  EXPECT_FALSE(shown(europe2, "lock"));
  EXPECT_TRUE(shown(europe2, "btn/bg"));
  EXPECT_TRUE(europe2.hasEventListener(engine::Event::TOUCH));
}

TEST(MapScene, AWonCupsReplayCosts300Coins) {
  MapGame g;
  win(g, "europe1", 5);
  // Drops the event of the final, so the panel is opened by the tap below and europe2's opening
  // doesn't play.
  g.game().lastWonObj = {};
  g.game().gameVars.money = 299;
  scenes::MapScene& map = g.openMap();
  g.driver.advance(1);
  g.driver.tap(g.dot("europe1"));
  g.driver.advance(0.8);
  engine::DisplayObject& replay = child(*map.cupPanel->torn_mc, "btn_replay");
  ASSERT_TRUE(replay.visible());
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(shown(g.row(i), "dead")) << i;
    EXPECT_FALSE(shown(g.row(i), "fight")) << i;
  }

  // With 299 coins, one short, the tap offers the shop and must leave money, cup and dot as they
  // were.
  g.driver.tap(replay);
  EXPECT_EQ(g.game()._ui->_yesFunction, "showShopMoneyPack1");
  EXPECT_EQ(g.game().gameVars.money, 299);
  EXPECT_FALSE(cup(g, "europe1").started);
  EXPECT_TRUE(shown(g.dot("europe1"), "btn/bg_small"));
  // Closes the prompt before the button is tapped a second time.
  g.game()._ui->showYesNo(false);

  g.game().gameVars.money = 300;
  g.driver.tap(replay);
  EXPECT_EQ(g.game().gameVars.money, 0);
  const CupLevel& europe1 = cup(g, "europe1");
  // A replay marks the cup as started and clears its fights but keeps it completed, so cups opened
  // by the first win are not lost.
  EXPECT_TRUE(europe1.started);
  EXPECT_TRUE(europe1.completed);
  for (const CupFight& fight : europe1.enemies)
    EXPECT_FALSE(fight.completed);
  const nlohmann::json record = g.savedRecord();
  EXPECT_EQ(record.at("gameVars").at("money"), 0);
  EXPECT_TRUE(savedCup(record, "dog", 0, 0).at("started"));
  zembra::Movie& dot = g.dot("europe1");
  EXPECT_TRUE(shown(dot, "btn/bg"));
  EXPECT_FALSE(shown(dot, "btn/bg_small"));
  EXPECT_TRUE(shown(dot, "btn/pb3"));
  EXPECT_FALSE(shown(dot, "btn/pb3_1"));

  // The rows are checked after a wait, as the panel takes time to change to the replay.
  g.driver.advance(0.8);
  EXPECT_FALSE(replay.visible());
  EXPECT_TRUE(shown(g.row(0), "fight"));
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(atLabel(g.row(i), "progress", "ok")) << "a replay shows every fight beaten once";
    // A row without filters has no first element to read, so a glow stands in for it. Either way
    // the check fails only if the first filter is the grey colour matrix.
    EXPECT_FALSE(std::holds_alternative<engine::ColorMatrixFilter>(
        g.row(i).filters().empty() ? engine::Filter{engine::GlowFilter{}} : g.row(i).filters()[0]))
        << "no row is greyed during a replay";
  }
}

TEST(MapScene, TheMapsBackButtonZoomsOutOverTheContinentShown) {
  MapGame g;
  scenes::MapScene& map = g.openMap();
  g.driver.advance(1);
  ASSERT_EQ(map.currentShowing, "europe");
  g.driver.tap(child(*map.ui_mc, "btn_back"));
  g.driver.advance(0.35);
  // 0.75 is the scale of the view of the whole map, half of the 1.5 used over a single continent.
  EXPECT_DOUBLE_EQ(map.map_mc->scaleX(), 0.75);
  EXPECT_EQ(map.currentShowing, "allContinents");
  EXPECT_TRUE(g.dot("africa").visible());
}

// A lock on a continent does not stop the player from looking at it. The cups inside are shown but
// locked, and a tap on one must not open the panel.
TEST(MapScene, ALockedContinentStillZoomsInAndItsLockedCupsDoNothing) {
  MapGame g;
  scenes::MapScene& map = g.openMap();
  g.driver.advance(1);
  g.driver.tap(child(*map.ui_mc, "btn_back"));
  g.driver.advance(0.4);
  g.driver.tap(g.dot("africa"));
  g.driver.advance(0.5);
  EXPECT_EQ(map.currentShowing, "africa");
  EXPECT_TRUE(g.dot("africa1").visible());
  g.driver.tap(g.dot("africa1"));
  EXPECT_FALSE(map.cupPanel->torn_mc_visible);
}

} // namespace

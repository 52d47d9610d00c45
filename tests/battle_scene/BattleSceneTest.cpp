/*
 * Plays fights in the battle scene from start to exit and checks what is drawn and heard against
 * the engine's own numbers. A helper chooses the cup ticket, shows the battle and runs the clock
 * until the engine reports that the game started; later moments are measured from there or awaited
 * through the turn-start callback. Taps go to display objects by path, and the tests then compare
 * energy, lives, bar widths, recorded sounds and platform calls. The engine exists only once the
 * scene is up, so the helpers that use it must follow a start.
 */
#include "BattleRun.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/TextField.h"
#include "online/MobileAdsAndInapps.h"
#include "zembra/display/Movie.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr double kFrame = engine::Driver::kFrame;

// The fill's length as drawn: the art is one full bar scaled along x.
double barWidth(engine::Driver& driver, const char* name) {
  // A scale of 1 is the full 320 units, so a scale of 0.25 reads as 80.
  return driver.find(std::string("battle/ui/") + name)->scaleX() * 320;
}

double expectedWidth(BattleEngine& fight, Side side) {
  // The 320.0 keeps the division in floating point: 50 of 70 lives give about 228.57, where
  // whole-number division would cut it to 228 and miss the drawn width.
  return fight.lifeOf(side) * 320.0 / fight.fighter(side).life;
}

class BattleScene : public testing::Test {
protected:
  // Whether a sound whose name starts with `prefix` was played since the call numbered `from`.
  bool played(const std::string& prefix, std::size_t from) {
    // `from` is an index into the log, taken as its size beforehand; when nothing was logged
    // since, the loop does not run and the answer is false.
    const auto& calls = run.driver().sounds();
    for (std::size_t i = from; i < calls.size(); ++i)
      if (calls[i].kind == engine::RecordingBackend::Kind::Play && calls[i].sound.rfind(prefix, 0) == 0)
        return true;
    return false;
  }

  // Starts a cup fight and returns the time its start ran.
  double startCupFight(bool prefight) {
    run.game().gameVars.showPrefight = prefight;
    run.cupTicket("europe1-1");
    run.showBattle();
    // A fatal ASSERT cannot be used in a function that returns a value, so a start that fails is
    // recorded here and the caller goes on.
    EXPECT_TRUE(run.runUntil([&] { return run.engine() && run.engine()->gameStarted; }, 5));
    return run.now();
  }

  // Runs until the next turn start of `side` and returns its time.
  double nextTurnOf(Side side, double limit = 30) {
    bool started = false;
    // The flag latches, so a turn of the other side starting later in the same step cannot clear
    // it.
    run.engine()->onTurnStart = [&](Side who) { started = started || who == side; };
    EXPECT_TRUE(run.runUntil([&] { return started; }, limit));
    // The callback holds a reference to the local flag, so it must be taken off before this
    // function returns.
    run.engine()->onTurnStart = nullptr;
    return run.now();
  }

  BattleRun run;
};

} // namespace

TEST_F(BattleScene, TheFirstMoveComesAfterThePrefightOrWithoutIt) {
  struct Case {
    const char* name;
    bool prefight;
    double firstMove;
  };
  const Case cases[] = {{"prefight on", true, 8.6}, {"prefight off", false, 2.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The sound log runs on through both cases; counting from here keeps the first case's music
    // out of the second case's checks.
    const std::size_t sounds = run.driver().sounds().size();
    const double started = startCupFight(c.prefight);
    EXPECT_EQ(run.game().getChildByName("loading"), nullptr);
    EXPECT_EQ(played("prefight", sounds), c.prefight);
    EXPECT_EQ(played("battle", sounds), !c.prefight) << "without the prefight the battle music starts at once";
    if (c.prefight) {
      // Both names and creatures slide in at step 3.
      run.runUntil([&] { return run.now() >= started + 4.6; }, 5);
      run.shell.screenshot("battle_prefight");
    }
    const double firstMove = nextTurnOf(Side::player);
    EXPECT_NEAR(firstMove - started, c.firstMove, 2 * kFrame);
    if (c.prefight) {
      EXPECT_FALSE(played("battle", sounds)) << "the battle music waits 3 s after the fighters enter";
      run.runUntil([&] { return run.now() >= started + 9.1 + 2 * kFrame; }, 1);
      EXPECT_TRUE(played("battle", sounds));
    }
    // The old battle has to be gone before the next pass, whose wait for `gameStarted` is meant
    // for a new engine.
    run.game().closeScene();
    run.driver().frame();
  }
}

TEST_F(BattleScene, BarsFollowTheLivesAndTheBarArmsAfterItsSlotsTenthsOfASecond) {
  startCupFight(false);
  nextTurnOf(Side::player);
  BattleEngine& fight = *run.engine();
  EXPECT_DOUBLE_EQ(barWidth(run.driver(), "player_health"), expectedWidth(fight, Side::player));
  EXPECT_DOUBLE_EQ(barWidth(run.driver(), "enemy_health"), 320);
  // The enemy's bar keeps its right edge at 772 and shrinks towards it: full it starts at 452, and
  // at half life, 160 wide, it would start at 612.
  EXPECT_DOUBLE_EQ(run.driver().find("battle/ui/enemy_health")->x(), 772 - 320);

  // The bar is drawn half a second after the turn starts and armed 0.1 s per slot later.
  ASSERT_TRUE(run.runUntil([&] { return run.driver().find("battle/ui/skill0")->visible(); }, 2));
  const double shown = run.now();
  EXPECT_FALSE(fight.handlersAttached());
  const int energy = fight.energy;
  run.driver().tap("battle/ui/skill0");
  EXPECT_EQ(fight.energy, energy) << "a tap before the bar is armed does nothing";
  ASSERT_TRUE(run.runUntil([&] { return fight.handlersAttached(); }, 1));
  // The delay grows with the number of slots: six slots would arm the bar 0.6 s after it appears.
  EXPECT_NEAR(run.now() - shown, 0.1 * fight.skillSlots, 3 * kFrame);

  // The stats tips over the names and bars take nothing from the turn.
  run.driver().tap("battle/ui/playerInfo_hit");
  run.driver().tap("battle/ui/enemyInfo_hit");
  EXPECT_EQ(fight.energy, energy);
  EXPECT_TRUE(fight.handlersAttached());
  run.shell.screenshot("battle_first_turn");
  // Read before the tap, so that the figure belongs to the skill the tap will play.
  const int cost = fight.cost(0);
  run.driver().tap("battle/ui/skill0");
  EXPECT_EQ(fight.energy, energy - cost) << "the tapped skill is played";
  EXPECT_FALSE(fight.handlersAttached());

  // The hits land before the enemy's turn; the enemy's bar shows what is left of its life.
  nextTurnOf(Side::enemy);
  EXPECT_DOUBLE_EQ(barWidth(run.driver(), "enemy_health"), expectedWidth(fight, Side::enemy));
  EXPECT_DOUBLE_EQ(run.driver().find("battle/ui/enemy_health")->x(), 772 - expectedWidth(fight, Side::enemy));
  const auto& life = static_cast<const engine::TextField&>(*run.driver().find("battle/ui/enemyLife_txt"));
  EXPECT_EQ(life.text(), std::to_string(fight.enemyLife));
}

TEST_F(BattleScene, AFightPlayedWithTheMouseEndsOnItsResults) {
  run.playerLevel(40);
  startCupFight(false);
  BattleEngine& fight = *run.engine();
  ASSERT_TRUE(run.runUntil(
      [&] {
        if (fight.handlersAttached())
          run.driver().tap("battle/ui/skill0");
        // The result stays negative while the fight runs; 1 is a win and 0 a loss.
        return fight.result() >= 0;
      },
      900, 0.05));
  EXPECT_EQ(fight.result(), 1);
  EXPECT_EQ(headlessPlatform().analytics().events().back(),
            (engine::AnalyticsEvent{"Battle", "Completed", std::string("europe1-1")}));
  ASSERT_NE(run.driver().tryFind("battle/winlose"), nullptr);
  ASSERT_TRUE(run.runUntil([&] { return run.driver().find("battle/winlose/tomap_mc")->visible(); }, 2));
  run.driver().advance(2);
  run.shell.screenshot("battle_results");
  run.driver().tap("battle/winlose/tomap_mc");
  run.driver().advance(0.5);
  EXPECT_EQ(run.game().currentShowingScene, "scenes::MapScene");
}

TEST_F(BattleScene, TheTutorialFightStartsWithoutAnInterstitial) {
  run.game().gameVars.showPrefight = false;
  run.tutorialTicket();
  run.showBattle();
  ASSERT_TRUE(run.runUntil([&] { return run.engine() && run.engine()->gameStarted; }, 5));
  const auto& commands = run.game().ads().adCommands();
  EXPECT_EQ(std::count(commands.begin(), commands.end(), "showInterstitial"), 0);
  EXPECT_EQ(run.scene()->arenaImg(), "arena_14_opt");
  EXPECT_EQ(run.engine()->fighter(Side::player).crit, 0);
}

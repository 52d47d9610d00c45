/*
 * Loses fights on purpose and checks the offer to revive for a rewarded video. The fixture makes a
 * video ready, waits until the engine may end the fight, sets the player's life to zero and
 * returns the time the end came, from which the offer and the results are timed. The tests cover
 * the offer running out, being taken once, and not being made when no video is ready.
 */
#include "BattleRun.h"
#include "engine/display/TextField.h"
#include "online/MobileAdsAndInapps.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr double kFrame = engine::Driver::kFrame;

class Revive : public testing::Test {
protected:
  // A cup fight lost at its first turn start, with a rewarded video ready; returns the time the end came.
  double loseAtOnce() {
    run.game().gameVars.showPrefight = false;
    scriptRewardedVideo(true);
    run.cupTicket("europe1-2");
    run.showBattle();
    // The life is set to zero only after the engine allows the end screen.
    EXPECT_TRUE(run.runUntil([&] { return run.engine() && run.engine()->canShowWinLoseScreen; }, 5));
    run.engine()->playerLife = 0;
    EXPECT_TRUE(run.runUntil([&] { return run.engine()->showingWinLoseScreen; }, 5));
    return run.now();
  }

  BattleRun run;
};

} // namespace

TEST_F(Revive, LeftAloneTheOfferCountsDownToTheResults) {
  const double end = loseAtOnce();
  // Marks the place in the sound log from which the countdown's steps are counted.
  const std::size_t soundsAtTheEnd = run.driver().sounds().size();
  ASSERT_TRUE(run.runUntil([&] { return run.driver().tryFind("battle/reardVideo_sp") != nullptr; }, 1));
  EXPECT_NEAR(run.now() - end, 0.4, 2 * kFrame);
  const auto& figure = static_cast<const engine::TextField&>(*run.driver().find("battle/reardVideo_sp/countdown"));
  for (const char* shown : {"05", "04", "03"}) {
    SCOPED_TRACE(shown);
    // Each figure gets one second and a little slack, so a skipped or stuck step fails at its own
    // label.
    ASSERT_TRUE(run.runUntil([&] { return figure.text() == shown; }, 1.1));
  }
  run.driver().advance(0.5);
  run.shell.screenshot("battle_revive");
  ASSERT_TRUE(run.runUntil([&] { return run.driver().tryFind("battle/winlose") != nullptr; }, 4));
  // The offer comes 0.4 s after the end and counts for 5 s, which gives 5.4.
  EXPECT_NEAR(run.now() - end, 5.4, 2 * kFrame);
  EXPECT_FALSE(figure.visible());
  EXPECT_EQ(run.engine()->result(), 0);
  const auto& sounds = run.driver().sounds();
  EXPECT_EQ(std::count_if(sounds.begin() + static_cast<std::ptrdiff_t>(soundsAtTheEnd), sounds.end(),
                          [](const engine::RecordingBackend::Call& s) {
                            return s.kind == engine::RecordingBackend::Kind::Play && s.sound.rfind("move", 0) == 0;
                          }),
            5)
      << "one \"move\" a step, from 04 to the end";
}

TEST_F(Revive, AWatchedVideoRevivesOnceAndASecondLossGoesStraightToTheResults) {
  loseAtOnce();
  ASSERT_TRUE(run.runUntil([&] { return run.driver().tryFind("battle/reardVideo_sp") != nullptr; }, 1));
  run.driver().advance(1);
  run.driver().tap("battle/reardVideo_sp/getreward_btn");
  run.driver().frame();
  BattleEngine& fight = *run.engine();
  const int max = fight.fighter(Side::player).life;
  ASSERT_TRUE(fight.alreadyRevived);
  // A fifth of the full life, rounded down: a maximum of 57 would give 11.
  EXPECT_EQ(fight.playerLife, static_cast<int>(std::floor(max * 0.2)));
  EXPECT_TRUE(run.driver().find("battle/ui")->visible());
  ASSERT_TRUE(run.runUntil([&] { return fight.handlersAttached(); }, 3)) << "the player's turn begins";
  run.driver().advance(2.5);
  EXPECT_DOUBLE_EQ(run.driver().find("battle/ui/player_health")->scaleX() * 320, fight.playerLife * 320.0 / max);
  EXPECT_EQ(run.driver().tryFind("battle/winlose"), nullptr) << "the offer's results call was taken off the clock";

  // A video is ready again, so its absence cannot be the reason that no second offer is made.
  scriptRewardedVideo(true);
  fight.playerLife = 0;
  run.driver().tap("battle/ui/skill0");
  ASSERT_TRUE(run.runUntil([&] { return fight.showingWinLoseScreen; }, 15));
  const double end = run.now();
  ASSERT_TRUE(run.runUntil([&] { return run.driver().tryFind("battle/winlose") != nullptr; }, 1));
  // The results now come at 0.4 s, the moment the offer took the first time, instead of at 5.4 s.
  EXPECT_NEAR(run.now() - end, 0.4, 2 * kFrame);
  // The panel of the first offer still exists, so it is checked for being hidden and not for being
  // absent.
  EXPECT_FALSE(run.driver().find("battle/reardVideo_sp")->visible());
}

TEST_F(Revive, WithoutAVideoTheOfferIsNotMade) {
  run.game().gameVars.showPrefight = false;
  run.cupTicket("europe1-2");
  run.showBattle();
  ASSERT_TRUE(run.runUntil([&] { return run.engine() && run.engine()->canShowWinLoseScreen; }, 5));
  run.engine()->playerLife = 0;
  ASSERT_TRUE(run.runUntil([&] { return run.driver().tryFind("battle/winlose") != nullptr; }, 5));
  // Here the panel was not even made, unlike after a used offer, where it stays but is hidden.
  EXPECT_EQ(run.driver().tryFind("battle/reardVideo_sp"), nullptr);
}

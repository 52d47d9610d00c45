/*
 * Follows a fight at both ends: when the first move comes, and what happens between a request to
 * end the fight and its booked result. Time belongs to the fixture's loop and moves only through
 * its advance methods, so delays are checked without real waiting. canShowWinLoseScreen is the
 * gate: a request made while it is closed is kept in needToShowWinLoseScreen, and tests about the
 * ending alone open it by hand. What the engine told the outside is read from the calls kept by
 * the host.
 */
#include "BattleTesting.h"

#include <gtest/gtest.h>

namespace {

TEST(FightStart, TheFirstMoveComesAfterThePrefightOrAtOnce) {
  struct Case {
    bool prefight;
    bool goesFirst;
    double firstMoveAt;
    Side mover;
    int turnNumber;
  };
  // The prefight adds 6.1 seconds, turning 2.5 into 8.6. Whoever moves first, that move is turn 1.
  const Case cases[] = {
      {true, false, 8.6, Side::player, 1}, {false, false, 2.5, Side::player, 1}, {false, true, 2.5, Side::enemy, 1}};
  for (const Case& c : cases) {
    BattleFixture f;
    engine::Random logic(4);
    BattleSetup setup = f.punchingBagSetup();
    setup.showPrefight = c.prefight;
    setup.enemyRecord.goesFirst = c.goesFirst;
    BattleEngine& engine = f.make(setup, logic);
    // A negative time means no turn has started yet, so the callback keeps the first turn and
    // ignores later ones.
    double at = -1;
    Side mover = Side::player;
    engine.onTurnStart = [&](Side who) {
      if (at < 0) {
        at = f.now();
        mover = who;
      }
    };
    engine.setupUI();
    // setupUI does not start the fight; it leaves the name of the next step with the host, and the
    // test then makes that call itself.
    EXPECT_EQ(f.host.pendingContinuation, "startTheGame");
    engine.startTheGame();
    // The repeated call must change nothing: a second start would show up in the time or the turn
    // number checked below.
    engine.startTheGame();
    ASSERT_TRUE(f.advanceUntil([&] { return at >= 0; }));
    EXPECT_DOUBLE_EQ(at, c.firstMoveAt);
    EXPECT_EQ(mover, c.mover);
    EXPECT_EQ(engine.turnNumber, c.turnNumber);
  }
}

TEST(FightStart, TheStimpackLaysItsSpikeBuffJustBeforeTheFirstMove) {
  BattleFixture f;
  engine::Random logic(4);
  BattleEngine& engine = f.make(f.punchingBagSetup(), logic);
  // The duration counts the fights left. It is spent when the game starts, before the buff is
  // laid.
  f.host.items.at("stimpack").duration = 1;
  engine.setupUI();
  engine.startTheGame();
  EXPECT_EQ(f.host.items.at("stimpack").duration, 0);
  // Just short of the first move at 2.5 seconds, so the buff is already there and no turn has yet
  // shortened its time of 4.
  f.advance(2.4);
  ASSERT_EQ(engine.playerBuffs.size(), 1u);
  EXPECT_EQ(engine.playerBuffs[0]->type, "spike");
  EXPECT_EQ(engine.playerBuffs[0]->power, 0.7);
  EXPECT_EQ(engine.playerBuffs[0]->time, 4);
}

TEST(FightStart, AStimpackWithNoFightsLeftLaysNothing) {
  BattleFixture f;
  engine::Random logic(4);
  BattleEngine& engine = f.make(f.punchingBagSetup(), logic);
  f.host.items.at("stimpack").duration = 0;
  engine.setupUI();
  engine.startTheGame();
  // The same moment at which the test above finds its buff, so an empty list does not come from
  // looking too early.
  f.advance(2.4);
  EXPECT_EQ(f.host.items.at("stimpack").duration, 0) << "never below 0";
  EXPECT_TRUE(engine.playerBuffs.empty());
}

TEST(FightStart, AnEndBeforeTheGateIsShownWhenItOpensTheLastOneCounting) {
  BattleFixture f;
  engine::Random logic(4);
  BattleSetup setup = f.punchingBagSetup();
  setup.tutorial = true;
  setup.showPrefight = true;
  BattleEngine& engine = f.make(setup, logic);
  engine.setupUI();
  engine.showWinLoseScreen(false);
  // While the gate is closed a later request replaces the earlier one, so the win counts, stored
  // as 1.
  engine.showWinLoseScreen(true);
  EXPECT_FALSE(engine.showingWinLoseScreen);
  EXPECT_EQ(engine.needToShowWinLoseScreen, 1);
  f.advance(6.0);
  EXPECT_FALSE(engine.showingWinLoseScreen);
  // Moves from one scheduled call to the next, so the clock stops exactly at the call that opens
  // the gate and the kept request is shown at that same moment.
  f.advanceUntil([&] { return engine.canShowWinLoseScreen; });
  EXPECT_DOUBLE_EQ(f.now(), 6.1);
  EXPECT_TRUE(engine.showingWinLoseScreen);
  EXPECT_TRUE(f.host.called("Battle Completed Tutorial"));
}

TEST(FightEnd, ASecondEndRequestChangesNothing) {
  BattleFixture f;
  engine::Random logic(4);
  BattleEngine& engine = f.make(f.punchingBagSetup(), logic);
  engine.canShowWinLoseScreen = true;
  engine.showWinLoseScreen(true);
  // With the gate open the first request already runs, so here the later one is ignored, unlike
  // while the gate is closed.
  engine.showWinLoseScreen(false);
  f.advance(0.4);
  EXPECT_EQ(engine.result(), 1);
  EXPECT_EQ(std::count(f.host.calls.begin(), f.host.calls.end(), "Battle Completed europe1-1"), 1);
}

TEST(FightEnd, TheResultIsBookedOnceAsTheResultsOpenBeforeTheyFill) {
  BattleFixture f;
  engine::Random logic(4);
  BattleEngine& engine = f.make(f.punchingBagSetup(), logic);
  engine.canShowWinLoseScreen = true;
  engine.showWinLoseScreen(true);
  // 0.39 and then 0.01 close in on the 0.4 seconds between the request and the opening of the
  // results, where the booking happens.
  f.advance(0.39);
  EXPECT_FALSE(f.host.called("book win"));
  f.advance(0.01);
  EXPECT_TRUE(f.host.called("book win"));
  EXPECT_FALSE(f.host.called("fill win"));
  // The result is booked by now, so settling again must not add a second booking; the count at the
  // end checks this.
  engine.settleOnLeaving();
  f.advance(1.1);
  EXPECT_TRUE(f.host.called("fill win"));
  EXPECT_EQ(std::count(f.host.calls.begin(), f.host.calls.end(), "book win"), 1);
}

TEST(FightEnd, LeavingAfterTheEndSettlesTheResultAsTheFightEnded) {
  struct Case {
    const char* rule;
    bool win;
    bool video;
    // 0.2 falls before the results open at 0.4 seconds, and 3 falls inside the revive offer, which
    // lasts until 5.4.
    double leaveAfter;
    const char* booked;
  };
  const Case cases[] = {
      {"a win left before its results open", true, false, 0.2, "book win"},
      {"a loss left before its results open", false, false, 0.2, "book loss"},
      {"a loss left during the revive offer", false, true, 3, "book loss"},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    engine::Random logic(4);
    BattleEngine& engine = f.make(f.punchingBagSetup(), logic);
    f.host.rewardedVideoReady = c.video;
    engine.canShowWinLoseScreen = true;
    engine.showWinLoseScreen(c.win);
    f.advance(c.leaveAfter);
    engine.settleOnLeaving();
    // Disposing of the scope stands for the scene going away. The second settling after it must
    // still find the result booked, or the count would be 2.
    f.scope.dispose();
    engine.settleOnLeaving();
    EXPECT_EQ(engine.result(), c.win ? 1 : 0) << c.rule;
    EXPECT_EQ(std::count(f.host.calls.begin(), f.host.calls.end(), std::string(c.booked)), 1) << c.rule;
    // The booking must also be the last thing the host hears.
    EXPECT_EQ(f.host.calls.back(), c.booked) << c.rule;
  }
}

TEST(FightEnd, LeavingAFightThatHasNotEndedBooksNothing) {
  BattleFixture f;
  engine::Random logic(4);
  BattleEngine& engine = f.make(f.punchingBagSetup(), logic);
  ASSERT_TRUE(f.openPlayerTurn());
  engine.settleOnLeaving();
  // -1 means the fight has no result yet, as opposed to 0 for a loss and 1 for a win.
  EXPECT_EQ(engine.result(), -1);
  EXPECT_FALSE(f.host.called("book win") || f.host.called("book loss"));
}

TEST(FightEnd, TheAnalyticsLabelNamesTheKindOfFight) {
  struct Case {
    const char* challenge;
    bool pvp;
    bool friendly;
    const char* label;
  };
  const Case cases[] = {{"rankup", false, false, "Rankup_3_1"},
                        {"mod", false, false, "Mod_4"},
                        {"", true, true, "Friendly_Pvp"},
                        {"", true, false, "Pvp"},
                        {"", false, false, "europe1-1"}};
  for (const Case& c : cases) {
    BattleFixture f;
    engine::Random logic(4);
    BattleSetup setup = f.punchingBagSetup();
    setup.challenge = c.challenge;
    setup.pvp = c.pvp;
    setup.friendly = c.friendly;
    // These numbers are set for each row, but only the matching challenge puts them in its label:
    // rank 3 and 1 star give "Rankup_3_1", 4 wins give "Mod_4". Without a challenge or PvP the
    // label is the enemy's id.
    setup.rank = 3;
    setup.stars = 1;
    setup.modWins = 4;
    BattleEngine& engine = f.make(setup, logic);
    engine.canShowWinLoseScreen = true;
    engine.showWinLoseScreen(false);
    EXPECT_TRUE(f.host.called(std::string("Battle Failed ") + c.label)) << c.label;
  }
}

TEST(Revive, ALostCupFightOffersItAndFightsOnWithAFifthOfTheLife) {
  BattleFixture f;
  engine::Random logic(4);
  BattleSetup setup = f.punchingBagSetup();
  // Not divisible by five, to show the rounding: 347 / 5 = 69.4 is cut to 69.
  setup.player.life = 347;
  BattleEngine& engine = f.make(setup, logic);
  f.host.rewardedVideoReady = true;
  engine.setupUI();
  engine.canShowWinLoseScreen = true;
  engine.playerLife = 0;
  engine.nextMove(Side::player);
  f.advance(0.4);
  EXPECT_EQ(engine.selectedVideoReward, "revive");
  f.advance(1);
  engine.onShowVideoRewardButtonTriggered();
  engine.rewardComplete("complete");
  // Closing the video reports a second time after its completion; that must neither undo the
  // revival nor grant another.
  engine.rewardComplete("closed");
  EXPECT_EQ(engine.playerLife, 69);
  EXPECT_TRUE(engine.alreadyRevived);
  EXPECT_FALSE(engine.showingWinLoseScreen);
  // A revived fight has no result yet: leaving now books nothing.
  engine.settleOnLeaving();
  EXPECT_FALSE(f.host.called("book loss"));
  // The results call of the countdown was taken off; the player's turn runs.
  ASSERT_TRUE(f.advanceUntil([&] { return engine.handlersAttached(); }));
  // Longer than the 5.4 seconds after which the untouched offer would have opened the results, so
  // a countdown left running would give a result here.
  f.advance(10);
  EXPECT_EQ(engine.result(), -1);
  // A second loss goes straight to the results.
  engine.playerLife = 0;
  f.host.calls.clear();
  engine.nextMove(Side::player);
  f.advance(0.4);
  // A video is still ready, but the revival is used up, so the result stands after 0.4 seconds
  // instead of waiting for an offer.
  EXPECT_EQ(engine.result(), 0);
}

TEST(Revive, LeftUntouchedTheOfferOpensTheResultsAfterFivePointFourSeconds) {
  BattleFixture f;
  engine::Random logic(4);
  BattleEngine& engine = f.make(f.punchingBagSetup(), logic);
  f.host.rewardedVideoReady = true;
  engine.canShowWinLoseScreen = true;
  engine.showWinLoseScreen(false);
  // The offer comes up at 0.4 seconds and waits 5 more, so 5.3 is just before its end.
  f.advance(5.3);
  EXPECT_EQ(engine.result(), -1);
  f.advance(0.1);
  EXPECT_EQ(engine.result(), 0);
}

TEST(Revive, NoOfferInTheTutorialPvpAWinOrWithoutAVideo) {
  struct Case {
    bool tutorial;
    bool pvp;
    bool win;
    bool video;
  };
  // Each row breaks one condition for the offer and meets the others, so a failing row points at
  // its own rule.
  const Case cases[] = {
      {true, false, false, true}, {false, true, false, true}, {false, false, true, true}, {false, false, false, false}};
  for (const Case& c : cases) {
    BattleFixture f;
    engine::Random logic(4);
    BattleSetup setup = f.punchingBagSetup();
    setup.tutorial = c.tutorial;
    setup.pvp = c.pvp;
    BattleEngine& engine = f.make(setup, logic);
    f.host.rewardedVideoReady = c.video;
    engine.canShowWinLoseScreen = true;
    engine.showWinLoseScreen(c.win);
    f.advance(0.4);
    // With no offer to wait for, the result is there as soon as the results open.
    EXPECT_EQ(engine.result(), c.win ? 1 : 0);
    EXPECT_EQ(engine.selectedVideoReward, "no");
  }
}

TEST(PvpSeams, AConcedingSideSendsTheWinFormBeforeTheMatchEnds) {
  BattleFixture f;
  engine::Random logic(4);
  BattleSetup setup = f.punchingBagSetup();
  setup.pvp = true;
  BattleEngine& engine = f.make(setup, logic);
  engine.canShowWinLoseScreen = true;
  engine.playerLife = 0;
  engine.nextMove(Side::player);
  // Both calls have to be found before their places are compared, since a missing one would give
  // the end of the list and could pass as the later call.
  const auto win = std::find(f.host.calls.begin(), f.host.calls.end(), "sendWin");
  const auto exited = std::find(f.host.calls.begin(), f.host.calls.end(), "gameExited");
  ASSERT_NE(win, f.host.calls.end());
  ASSERT_NE(exited, f.host.calls.end());
  EXPECT_LT(win, exited);
}

TEST(PvpSeams, OwnTurnsSyncTheLivesOnEvenTurnsAndAStunIsSent) {
  BattleFixture f;
  engine::Random logic(4);
  BattleSetup setup = f.punchingBagSetup();
  setup.pvp = true;
  BattleEngine& engine = f.make(setup, logic);
  engine.setupUI();
  // The player's move raises this to 2, an even turn, which syncs the lives exactly once.
  engine.turnNumber = 1;
  engine.nextMove(Side::player);
  f.advanceUntil([&] { return engine.handlersAttached(); });
  EXPECT_EQ(engine.turnNumber, 2);
  EXPECT_EQ(std::count(f.host.calls.begin(), f.host.calls.end(), "resync"), 1);
  // Forgets the sync just counted, so the checks below see only what the stunned turn sends.
  f.host.calls.clear();
  engine.player_stunned = true;
  engine.nextMove(Side::player);
  EXPECT_TRUE(f.host.called("sendStun"));
  // Leaves time for a delayed sync to arrive, so its absence is not just a matter of looking at
  // once.
  f.advance(5);
  EXPECT_FALSE(f.host.called("resync"));
}

} // namespace

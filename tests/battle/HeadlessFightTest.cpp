#include "battle/HeadlessFight.h"

#include "BattleTesting.h"
#include "battle/BattleBot.h"
#include "engine/core/Trace.h"

#include <gtest/gtest.h>

namespace {

// The invariants every turn start must keep, checked from the turn hook.
struct Invariants {
  explicit Invariants(BattleEngine& engine) : engine(engine) {
    engine.onTurnStart = [this](Side who) { check(who); };
    engine.beforeHit = [this](Side who, ActionType&, bool playAnimation) {
      if (who == Side::player && playAnimation)
        ++actionsThisTurn;
    };
  }
  void check(Side who) {
    ++turnStarts;
    EXPECT_GE(engine.playerLife, 0);
    EXPECT_LE(engine.playerLife, engine.fighter(Side::player).life);
    EXPECT_GE(engine.enemyLife, 0);
    EXPECT_LE(engine.enemyLife, engine.fighter(Side::enemy).life);
    EXPECT_GE(engine.energy, -1);
    EXPECT_LE(engine.energy, 10);
    EXPECT_TRUE(engine.borrowedEnergy == 0 || engine.borrowedEnergy == 1);
    EXPECT_TRUE(engine.bonusEnergy == 0 || engine.bonusEnergy == 1);
    EXPECT_FALSE(engine.handlersAttached());
    for (Side side : {Side::player, Side::enemy})
      for (const auto& record : engine.buffs(side)) {
        // A non-heal buff stays until the sweep after its count reached -1; cured debuffs are -1 too.
        EXPECT_GE(record->time, -1);
        EXPECT_LE(record->time, 4);
      }
    if (who == Side::player) {
      EXPECT_LE(actionsThisTurn, 1);
      actionsThisTurn = 0;
    }
  }
  BattleEngine& engine;
  int turnStarts = 0;
  int actionsThisTurn = 0;
};

// A fresh cat against a roster row, the bot playing, until the results open.
struct BotFight {
  BotFight(std::uint64_t seed, const char* enemyId)
      : f(seed), logic(seed), botRandom(seed + 100), fight(f.cupSetup(enemyId), logic, view, host), bot(botRandom) {}
  bool run() {
    fight.start();
    return fight.run(bot);
  }
  BattleFixture f;
  engine::Random logic;
  engine::Random botRandom;
  NullBattleView view;
  HeadlessHost host;
  HeadlessFight fight;
  BattleBot bot;
};

TEST(HeadlessFight, CupFightToEnd) {
  engine::TraceCapture trace;
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    BotFight botFight(seed, "europe1-1");
    Invariants invariants(botFight.fight.engine());
    ASSERT_TRUE(botFight.run()) << "seed " << seed;
    EXPECT_GT(invariants.turnStarts, 2);
    const BattleEngine& engine = botFight.fight.engine();
    EXPECT_TRUE(engine.playerLife == 0 || engine.enemyLife == 0);
    EXPECT_EQ(engine.result(), engine.enemyLife == 0 ? 1 : 0);
    EXPECT_TRUE(engine.showingWinLoseScreen);
  }
  EXPECT_FALSE(trace.contains("Uncaught"));
}

TEST(HeadlessFight, TheSameSeedPlaysTheSameFight) {
  auto play = [](std::uint64_t seed) {
    BotFight botFight(seed, "europe1-3");
    botFight.run();
    const BattleEngine& engine = botFight.fight.engine();
    return std::tuple(engine.result(), engine.turnNumber, engine.playerLife, engine.enemyLife,
                      botFight.fight.elapsed());
  };
  EXPECT_EQ(play(5), play(5));
}

} // namespace

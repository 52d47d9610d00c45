#include "battle/HeadlessFight.h"

#include "BattleTesting.h"
#include "battle/BattleBot.h"
#include "engine/core/Trace.h"

#include <cmath>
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

// Fights of known seeds end as they always have: their outcome, their length, where the logic stream stands
// and where the bursts landed, which the cosmetic stream scatters. A change of how the fight is run (its
// clock, its containers) must leave all of it alone.
TEST(HeadlessFight, KnownSeedsPlayTheirKnownFights) {
  struct BurstHost : HeadlessHost {
    void addBurstParticle(const std::string&, double x, double y, double delay) override {
      ++bursts;
      scatter = scatter * 31 + static_cast<std::uint64_t>(x * 7 + y * 13 + delay * 10);
    }
    int bursts = 0;
    std::uint64_t scatter = 0;
  };
  struct Case {
    std::uint64_t seed;
    const char* enemy;
    bool items; // the bot owns three of each battle item
    int result;
    int turns;
    int playerLife;
    int enemyLife;
    std::int64_t elapsedUs;
    // The next draw of the logic stream, times 2^53 (exact).
    std::uint64_t nextLogicDraw;
    int bursts;
    std::uint64_t scatter;
  };
  const Case cases[] = {
      {1, "europe1-1", false, 1, 10, 2, 0, 61800000, 1894469620657262u, 20, 8097543731229960956u},
      {2, "europe1-3", true, 0, 11, 0, 27, 81000000, 7899951038722394u, 26, 4683176580973421549u},
      {3, "europe4-4", true, 0, 4, 0, 264, 34900000, 6712750673438749u, 5, 7720407342u},
      {4, "asia4-4", false, 0, 3, 0, 639, 18500000, 7415407613868666u, 6, 241995643604u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    BattleFixture f(c.seed);
    engine::Random logic(c.seed);
    engine::Random botRandom(c.seed + 100);
    NullBattleView view;
    BurstHost host;
    if (c.items)
      host.own({{"def_buff", 3}, {"curse", 3}, {"bers_buff", 3}, {"heal", 3}, {"cure", 3}, {"random_skills", 3}});
    HeadlessFight fight(f.cupSetup(c.enemy), logic, view, host);
    BattleBot bot(botRandom);
    fight.start();
    fight.run(bot);
    const BattleEngine& engine = fight.engine();
    EXPECT_EQ(engine.result(), c.result);
    EXPECT_EQ(engine.turnNumber, c.turns);
    EXPECT_EQ(engine.playerLife, c.playerLife);
    EXPECT_EQ(engine.enemyLife, c.enemyLife);
    EXPECT_EQ(std::llround(fight.elapsed() * 1e6), c.elapsedUs);
    const auto nextDraw = static_cast<std::uint64_t>(std::ldexp(logic.next(), 53));
    EXPECT_EQ(nextDraw, c.nextLogicDraw);
    EXPECT_EQ(host.bursts, c.bursts);
    EXPECT_EQ(host.scatter, c.scatter);
  }
}

} // namespace

/*
 * Plays whole battles with no display and checks that they finish, and that a battle closed midway
 * goes quiet. The soak test crosses each seed with a weak and a strong cat and sends every pairing
 * through one helper, which lets a bot play the fight and adds the result to a shared tally. The
 * tally is checked only after the loops, against the exact number of fights expected. The disposal
 * test steps a fight to a random moment, disposes its clock and compares the engine's state before
 * and after one more step.
 */
#include "BattleTesting.h"
#include "battle/BattleBot.h"
#include "battle/HeadlessFight.h"
#include "engine/core/Trace.h"

#include <gtest/gtest.h>

namespace {

// A fresh cat, or one at level 30 with every gene mutated and upgraded once.
void build(PlayableCreature& cat, bool strong) {
  for (std::size_t i = 0; i < cat.skills.size(); ++i) {
    // A strong cat gets every skill enabled; otherwise the first five keep the flag they came with
    // and the rest are switched off.
    cat.skills[i].enabled = strong || i < 5 ? (strong || cat.skills[i].enabled) : false;
    cat.skills[i].upgrade = strong ? 1 : 0;
  }
  cat.level = strong ? 30 : 1;
  cat.skillSlots = strong ? 6 : 3;
}

struct Outcome {
  int fights = 0;
  int wins = 0;
  double longest = 0;
};

void fight(BattleSetup setup, std::uint64_t seed, Outcome& outcome, const std::string& what) {
  engine::Random logic(seed);
  // The bot draws from its own generator, so its choices do not shift the sequence the battle
  // logic reads from the same seed.
  engine::Random botRandom(seed ^ 0xb07);
  NullBattleView view;
  HeadlessHost host;
  host.own({{"heal", 2}, {"def_buff", 2}, {"curse", 2}, {"bers_buff", 1}, {"cure", 1}, {"random_skills", 1}});
  HeadlessFight headless(std::move(setup), logic, view, host);
  BattleBot bot(botRandom, {0.2, 0.3});
  headless.start();
  EXPECT_TRUE(headless.run(bot, 1800)) << what << " seed " << seed << " did not end";
  ++outcome.fights;
  // The comparison adds 1 for a result of 1 and 0 for anything else.
  outcome.wins += headless.engine().result() == 1;
  outcome.longest = std::max(outcome.longest, headless.elapsed());
}

TEST(BattleSoak, EveryEnemyEndsWithinThirtyMinutes) {
  engine::TraceCapture trace;
  Outcome outcome;
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    BattleFixture f(seed);
    const EnemyCreatures& roster = f.creatures.roster;
    for (bool strong : {false, true}) {
      build(f.cat(), strong);
      for (const EnemyRecord& record : roster.enemyCreaturesList)
        fight(f.creatures.fightAgainst(f.cat(), record), seed, outcome, record.id);
      for (int level = 10; level <= 30; ++level) {
        // The index runs from 1 to 120, so entry 0 is never picked here: level 10 gives 70 and
        // entry 71, level 18 gives 126 % 120 = 6 and entry 7.
        const EnemyRecord& look = roster.enemyCreaturesList[1 + (level * 7) % 120];
        fight(f.creatures.fightAgainst(f.cat(), *roster.returnGeneratedCreature(look.id, level, 0.37)), seed, outcome,
              "rank " + std::to_string(level));
      }
      for (int level = 8; level <= 12; ++level) {
        const EnemyRecord& look = roster.enemyCreaturesList[1 + (level * 11) % 120];
        const std::vector<int> genes =
            strong ? std::vector<int>{0, 1, 2, 3, 4, 30, 40, 50} : std::vector<int>{0, 21, 34, 53, 2, 3, 4, 5};
        const EnemyRecord enemy = *roster.returnGeneratedCreature(look.id, level, 0.61);
        fight(f.creatures.modFightAgainst(f.cat(), genes, 100000, enemy), seed, outcome,
              "mod " + std::to_string(level));
      }
    }
  }
  EXPECT_FALSE(trace.contains("Uncaught"));
  // Three seeds, two builds, and per build 121 roster rows, 21 levels from 10 to 30 and 5 levels
  // from 8 to 12: 882 fights. A roster of another size fails here.
  EXPECT_EQ(outcome.fights, 3 * 2 * (121 + 21 + 5));
  EXPECT_GT(outcome.wins, 0);
  // Together with the line above, this demands at least one win and at least one fight not won, so
  // the mix is not one-sided.
  EXPECT_LT(outcome.wins, outcome.fights);
  RecordProperty("longest_fight_seconds", std::to_string(outcome.longest));
  RecordProperty("wins", std::to_string(outcome.wins));
}

TEST(BattleDisposal, ClosingTheFightAtAnyMomentLeavesNothingPending) {
  BattleFixture f(9);
  engine::Random moments(2026);
  for (int close = 0; close < 50; ++close) {
    engine::Random logic(close);
    engine::Random botRandom(close + 1000);
    NullBattleView view;
    HeadlessHost host;
    f.host.rewardedVideoReady = close % 2 == 0;
    // Every third round, starting with round 0, fights "europe2-5" and the others "europe1-1";
    // with the video flag alternating, all four combinations occur.
    HeadlessFight fight(f.cupSetup(close % 3 ? "europe1-1" : "europe2-5"), logic, view, host);
    BattleBot bot(botRandom);
    fight.start();
    // Into the fight, the offer or the results: up to well past a typical fight's end.
    const double at = moments.next() * 120;
    while (fight.elapsed() < at) {
      if (fight.engine().handlersAttached())
        bot.act(fight.engine(), host.items);
      // A fight can run out of steps before the chosen moment, so disposal is also tried on one
      // that has already finished.
      if (!fight.step())
        break;
    }
    fight.clock().dispose();
    EXPECT_FALSE(fight.clock().juggler().nextCallIn()) << "closed at " << at;
    const BattleEngine& engine = fight.engine();
    // The tuple holds copies, not references, so it keeps the values from before the extra step
    // for the comparison below.
    const auto state = std::tuple(engine.playerLife, engine.enemyLife, engine.turnNumber, engine.energy,
                                  engine.playerBuffs.size(), engine.enemyBuffs.size(), engine.result());
    EXPECT_FALSE(fight.step());
    EXPECT_EQ(state, std::tuple(engine.playerLife, engine.enemyLife, engine.turnNumber, engine.energy,
                                engine.playerBuffs.size(), engine.enemyBuffs.size(), engine.result()));
  }
}

} // namespace

/*
 * Checks what is settled before the first turn: the arena, a creature's stats in a mod challenge,
 * the price of entering a fight against another player, and the state a new engine starts from.
 * Most tests call one function with chosen numbers and compare the result. The tests with exact
 * stats first replace the cat's gene table, because genes are picked from it by index. The last
 * ones make an engine and look at it before any move.
 */
#include "BattleTesting.h"
#include "battle/Arena.h"
#include "battle/PvpEntryCharge.h"
#include "model/creatures/ModChallengeStats.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace {

TEST(ArenaChoice, TicketsPickTheirPools) {
  struct Case {
    bool tutorial;
    bool pvp;
    int mine;
    int theirs;
    const char* tournament;
    std::set<int> arenas;
  };
  const Case cases[] = {
      {true, false, 0, 0, "europe1", {14}},
      {false, true, 0, 0, "", {1}},
      {false, true, 8, 8, "", {17}},
      {false, false, 0, 0, "samerica2", {4, 8, 16, 17}},
      {false, false, 0, 0, "europe3", {4, 5, 6, 9, 10}},
      {false, false, 0, 0, "mod", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
  };
  // Comparing whole sets catches both an arena that is never drawn and one from outside the pool.
  // With at most 17 arenas, 500 draws leave a gap practically no chance.
  for (const Case& c : cases) {
    engine::Random random(3);
    std::set<int> seen;
    for (int draw = 0; draw < 500; ++draw)
      seen.insert(chooseArena(c.tutorial, c.pvp, c.mine, c.theirs, c.tournament, random).number);
    EXPECT_EQ(seen, c.arenas) << c.tournament;
  }
  engine::ScriptedRandom one{0};
  const Arena& tutorial = chooseArena(true, false, 0, 0, "", one);
  EXPECT_STREQ(tutorial.map, "arena_14_opt");
  EXPECT_STREQ(tutorial.partical, "steam");
}

TEST(ModStats, GenesAddAtThePassiveOrActiveWeights) {
  BattleFixture f;
  PlayableCreature& cat = f.cat();
  std::vector<GeneTableRow> rows;
  for (const Gene& gene : cat.skills)
    rows.push_back(rowOf(gene));
  // The references are taken after the loop because push_back may move the rows and leave earlier
  // references dangling.
  GeneTableRow& passive = rows[0];
  GeneTableRow& active = rows[1];
  passive.action_type = "passive";
  // Clearing the stats first makes the three set below the gene's whole contribution.
  passive.passive = {};
  passive.passive.attack = 16;
  passive.passive.crit = 0.05;
  passive.passive.attack_bonus = 0.1;
  active.action_type = "lvl1_head_strong";
  active.passive = {};
  active.passive.attack = 5;
  active.passive.crit = 0.01;
  active.passive.attack_bonus = 0.02;
  // The rows are copies, so the edits reach the cat only through this call, which has to come
  // before the stats are computed.
  setGenes(cat, rows);
  const CreatureStats one = modChallengeStats(cat, {0});
  // A passive gene's attack bonus counts 1.5 times, unfloored: 104 x 1.15.
  EXPECT_EQ(one.attack, std::floor((40 + 64) * 1.15));
  // A passive gene's crit counts twice: 0.05 x 2 on top of 0.04. The life of 150 is the base 50
  // plus 100 for the passive gene.
  EXPECT_DOUBLE_EQ(one.crit, 0.04 + 0.1);
  EXPECT_EQ(one.heal, 10);
  EXPECT_EQ(one.life, 150);
  const CreatureStats two = modChallengeStats(cat, {1});
  // The active gene's attack counts twice, 40 + 5 x 2 = 50, and its bonus once: 50 x 1.02 = 51. It
  // adds 50 life where a passive one adds 100.
  EXPECT_EQ(two.attack, std::floor(50 * 1.02));
  EXPECT_EQ(two.heal, 10);
  EXPECT_EQ(two.life, 100);
  // Indexes outside the gene table are skipped, which leaves the base life of 50.
  EXPECT_EQ(modChallengeStats(cat, {-1, 999}).life, 50);
}

// The base is 40 + 4 x 1 = 44, and only the product is rounded down: 44 x 1.15 = 50.6 gives 50.
// Rounding 1.5 times the bonus itself would turn anything below two thirds into 0 and leave 44 in
// all the cases.
TEST(ModStats, PassiveAttackBonusesBelowTwoThirdsStillCount) {
  struct Case {
    const char* rule;
    double bonus;
    int attack;
  };
  const Case cases[] = {
      {"no bonus", 0, 44},
      {"0.02 multiplies by 1.03", 0.02, 45},
      {"0.1 multiplies by 1.15", 0.1, 50},
      {"0.6 multiplies by 1.9", 0.6, 83},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    PlayableCreature& cat = f.cat();
    std::vector<GeneTableRow> rows;
    for (const Gene& gene : cat.skills)
      rows.push_back(rowOf(gene));
    rows[0].action_type = "passive";
    rows[0].passive = {};
    // 40 + 4 x 1: no product lands on a whole number.
    rows[0].passive.attack = 1;
    rows[0].passive.attack_bonus = c.bonus;
    setGenes(cat, rows);
    EXPECT_EQ(modChallengeStats(cat, {0}).attack, c.attack) << c.rule;
  }
}

// A carried life of 40 passes through unchanged, while 100000 is cut to the maximum computed for
// this fight.
TEST(ModStats, ACarriedLifeAboveTheMaximumIsCappedAtIt) {
  struct Case {
    std::int32_t carried;
    bool capped;
  };
  const Case cases[] = {{40, false}, {100000, true}};
  for (const Case& c : cases) {
    BattleFixture f;
    const BattleSetup setup =
        f.creatures.modFightAgainst(f.cat(), {0, 1}, c.carried, *f.creatures.roster.returnCreatureById("europe1-1"));
    EXPECT_EQ(setup.playerLife, c.capped ? setup.player.life : c.carried) << c.carried;
  }
}

TEST(ModStats, AModFightKeepsTheLevelAndUsesSixSlots) {
  BattleFixture f;
  PlayableCreature& cat = f.cat();
  // A level set by hand shows whether building the setup touches it.
  cat.level = 7;
  const BattleSetup setup =
      f.creatures.modFightAgainst(cat, {0, 1}, 40, *f.creatures.roster.returnCreatureById("europe1-1"));
  EXPECT_EQ(cat.level, 7);
  EXPECT_EQ(setup.skillSlots, 6);
  EXPECT_EQ(setup.playerLife, 40);
  EXPECT_EQ(setup.player.life, cat.life);
  EXPECT_EQ(setup.challenge, "mod");
}

// The charge is 25 energy and 25 points, the loss is counted at entry, and energy may fall below
// zero. The old streak survives as the return value, since the variable itself becomes 0.
TEST(PvpEntry, AStrangerFightChargesAndSetsTheStreakAside) {
  int energy = 20, points = 100, loses = 2, streak = 4;
  EXPECT_EQ(chargePvpEntry(energy, points, loses, streak), 4);
  EXPECT_EQ(energy, -5);
  EXPECT_EQ(points, 75);
  EXPECT_EQ(loses, 3);
  EXPECT_EQ(streak, 0);
}

// With a floor at 0 just 10 points would be taken, and giving back 25 would leave the player 15
// ahead.
TEST(PvpEntry, TheChargeTakesItsPointsWithoutAFloor) {
  int energy = 100, points = 10, loses = 0, streak = 0;
  chargePvpEntry(energy, points, loses, streak);
  EXPECT_EQ(points, -15) << "so that what a win gives comes on top of exactly what was taken";
}

TEST(FightSetUp, TheFightsLogicIsACopyOfTheRosters) {
  BattleFixture f;
  engine::Random logic(1);
  BattleEngine& engine = f.make(f.cupSetup("europe1-1"), logic);
  // A fight marks its health entries as used. If the roster shared them, the mark would carry over
  // into the next fight with this enemy.
  engine.enemyLogic.healthRelatedMoves[0].activated = true;
  EXPECT_FALSE(f.creatures.roster.returnCreatureById("europe1-1")->logic.healthRelatedMoves[0].activated);
  EXPECT_EQ(engine.enemyLife, 60);
  EXPECT_EQ(engine.playerLife, f.cat().life);
}

// Setting up the screen must start the game at once, with no continuation left waiting in the
// host.
TEST(FightSetUp, TheTutorialFightHasNoPlayerCritsAndStartsWithoutAnInterstitial) {
  BattleFixture f;
  engine::Random logic(1);
  BattleSetup setup = f.creatures.tutorialFight(f.cat());
  EXPECT_EQ(setup.player.crit, 0);
  EXPECT_TRUE(setup.tutorial);
  EXPECT_FALSE(setup.enemyRecord.goesFirst);
  BattleEngine& engine = f.make(setup, logic);
  engine.setupUI();
  EXPECT_TRUE(engine.gameStarted);
  EXPECT_TRUE(f.host.pendingContinuation.empty());
}

} // namespace

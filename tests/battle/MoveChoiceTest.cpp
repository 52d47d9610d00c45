/*
 * Checks which action the enemy takes on its turn. Entries bound to a turn, to a multiple of turns
 * or to remaining life override the ordinary moves, and the move named opponent draws from a pool
 * built from the player's genes and skills. The tests adjust the setup's copy of the enemy's
 * logic, make an engine, start recording and then run enemy turns. Recording has to begin before
 * the turn, or the action would not be seen.
 */
#include "BattleTesting.h"

#include <gtest/gtest.h>

namespace {

// The enemy's action at a given turn, the overrides not depending on the draws.
std::string enemyActionAt(const std::string& enemyId, int turn) {
  BattleFixture f;
  engine::Random logic(11);
  BattleSetup setup = f.cupSetup(enemyId);
  // Health entries could otherwise take the place of the turn entry under test.
  setup.enemyRecord.logic.healthRelatedMoves.clear();
  BattleEngine& engine = f.make(setup, logic);
  f.recordEnemyActions();
  // The turn is set directly instead of playing the fight up to it.
  engine.turnNumber = turn;
  f.enemyTurn();
  // An empty string stands for no action, so such a case fails on the comparison instead of
  // reading the front of an empty vector.
  return f.enemyActions.empty() ? "" : f.enemyActions.front();
}

// Turn 24 divides by both 6 and 8, whereas 18 divides by 6 alone and so shows the action that
// loses at 24. In the same way turn 6 shows the action that turn 3's own entry displaces.
TEST(MoveChoice, ALaterDivisibleEntryWinsAndATurnEntryWinsOverAll) {
  struct Case {
    const char* enemy;
    int turn;
    const char* action;
  };
  const Case cases[] = {
      {"europe1-5", 24, "lvl2_leg_hitx2"}, // every 6 and every 8: the later entry
      {"europe1-5", 18, "ai_basic_armstun"}, {"europe1-5", 3, "lvl2_leg_hitx2"},
      {"europe3-4", 3, "ai_poison_2"}, // turn 3 over every 3
      {"europe3-4", 6, "lvl1_head_strong"},  {"europe3-4", 1, "ai_lvl1_buffspike"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(enemyActionAt(c.enemy, c.turn), c.action) << c.enemy << " at turn " << c.turn;
}

TEST(MoveChoice, HealthEntriesFiringTogetherUseTheLastAndAreUsedUp) {
  BattleFixture f;
  engine::Random logic(11);
  BattleSetup setup = f.cupSetup("europe1-1");
  setup.enemyRecord.logic = {{"ai_basic_arm"}, {}, {{30, "basic_heal"}, {50, "basic_healbuff"}}};
  BattleEngine& engine = f.make(setup, logic);
  f.recordEnemyActions();
  // At a fifth of its life the enemy is below both the 30 and the 50 percent entry. The first turn
  // takes the later one and marks both, so the second turn falls back to the ordinary move.
  engine.enemyLife = static_cast<int>(setup.enemyRecord.stats.life * 0.2);
  engine.turnNumber = 2;
  f.enemyTurn();
  f.enemyTurn();
  EXPECT_EQ(f.enemyActions, (std::vector<std::string>{"basic_healbuff", "ai_basic_arm"}));
  EXPECT_TRUE(engine.enemyLogic.healthRelatedMoves[0].activated);
  EXPECT_TRUE(engine.enemyLogic.healthRelatedMoves[1].activated);
  // The roster's own record is never marked.
  EXPECT_FALSE(f.creatures.roster.returnCreatureById("europe1-1")->logic.healthRelatedMoves[0].activated);
}

// The enemy has lost no life yet, so a threshold of 100 must count full life as reached.
TEST(MoveChoice, AHealthEntryOfOneHundredFiresOnTheFirstMove) {
  BattleFixture f;
  engine::Random logic(11);
  BattleSetup setup = f.cupSetup("europe1-1");
  setup.enemyRecord.logic = {{"ai_basic_arm"}, {}, {{100, "basic_heal"}}};
  f.make(setup, logic);
  f.recordEnemyActions();
  f.enemyTurn();
  EXPECT_EQ(f.enemyActions, (std::vector<std::string>{"basic_heal"}));
}

TEST(MoveChoice, TheOpponentPoolOfAnAllPassivePlayerIsTheFiveAdvancedSkills) {
  BattleFixture f;
  std::vector<GeneTableRow> rows;
  for (const Gene& gene : f.cat().skills) {
    rows.push_back(rowOf(gene));
    rows.back().action_type = "passive";
  }
  setGenes(f.cat(), rows);
  BattleSetup setup = f.cupSetup("europe1-1");
  // The list has a single move, yet choosing from it still takes a draw, so the 0.3 is needed
  // although it cannot change the choice.
  setup.enemyRecord.logic = {{"opponent"}, {}, {}};
  // The pick from `moves`, the pick from the pool (the fourth of five), then the hit's two rolls and variance.
  engine::ScriptedRandom draws{0.3, 0.7, 0.5, 0.5, 0};
  f.make(setup, draws);
  f.recordEnemyActions();
  f.enemyTurn();
  EXPECT_EQ(f.enemyActions, (std::vector<std::string>{"basic_armstun"}));
  EXPECT_EQ(draws.remaining(), 0u);
}

// Attack genes enter the pool without a draw, and each other active gene takes one. The check that
// no draws are left depends on that count.
TEST(MoveChoice, TheOpponentPoolCountsAttackGenesTwiceAndOthersByChance) {
  BattleFixture f;
  PlayableCreature& cat = f.cat();
  int attacks = 0;
  int others = 0;
  for (const Gene& gene : cat.skills)
    if (gene.action_type != "passive")
      ++(gene.type == "attack" ? attacks : others);
  BattleSetup setup = f.cupSetup("europe1-1");
  setup.enemyRecord.logic = {{"opponent"}, {}, {}};
  // Every other gene is drawn at 0.79 (kept); the pool pick is its last entry: the last advanced skill.
  std::vector<double> draws{0};
  draws.insert(draws.end(), others, 0.79);
  // So close to 1, the draw reaches the last entry however many genes the pool holds.
  draws.push_back(0.999999);
  draws.insert(draws.end(), {0.5, 0.5, 0});
  engine::ScriptedRandom scripted(draws);
  f.make(setup, scripted);
  f.recordEnemyActions();
  f.enemyTurn();
  EXPECT_EQ(f.enemyActions, (std::vector<std::string>{cat.advancedSkills.back().action_type}));
  EXPECT_EQ(scripted.remaining(), 0u);
  // Without an attack gene on the cat, the part of the rule about them would go untested.
  EXPECT_GT(attacks, 0);
}

} // namespace

/*
 * Runs single actions through doAction and compares the lives, bars, texts and buffs left behind
 * with numbers worked out by hand. Most tests start from exampleSetup and testAction, whose plain
 * hit is 0.5 * 20 * 0.9 = 9, and change one thing. Chance is scripted: a hit draws for evasion,
 * then crit, then damage variance, and a heal draws before them, so a script has to follow the
 * order in which the engine asks. The PvP test hands over ready rolls instead.
 */
#include "BattleTesting.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// One hit of an action of damage 0.5 by a doer of attack 20 on a target of defence 0.9, as in the rules'
// own example, under the given buffs and rolls.
struct Case {
  // Also becomes the name of the test, with each character other than a letter or digit turned
  // into an underscore, so two rows must still differ after that.
  const char* name;
  double targetDef;     // a "def" buff on the target, 0 for none
  bool targetBers;      // a "bers" buff on the target
  double doerCrit;      // crit chance
  double targetEvasion; // evasion chance
  double evasionRoll;
  double critRoll;
  double varianceRoll;
  int lifeLost;       // of a target life of 100
  double shownDamage; // the number the bar prints (its integer part)
  const char* word;   // "" or the evaded/blocked word
};

// clang-format off
const Case cases[] = {
    {"plain hit is 9",                  0,    false, 0,   0,   0.5, 0.5, 0,    9,  9,     ""},
    {"variance adds up to 2",           0,    false, 0,   0,   0.5, 0.5, 0.99, 11, 11,    ""},
    {"crit doubles to 18",              0,    false, 0.5, 0,   0.5, 0.1, 0,    18, 18,    ""},
    {"crit doubles to 22",              0,    false, 0.5, 0,   0.5, 0.1, 0.99, 22, 22,    ""},
    {"def 0.3 takes 7 and shows 6",     0.3,  false, 0,   0,   0.5, 0.5, 0,    7,  6.3,   "blocked 3"},
    {"def 0.3 takes 8 and shows 7",     0.3,  false, 0,   0,   0.5, 0.5, 0.99, 8,  7.3,   "blocked 3"},
    {"evaded under def shows 5 does 1", 0.3,  false, 0,   0.5, 0.1, 0.5, 0.99, 1,  1,     "evaded 5"},
    {"evaded shows 7 and does 1",       0,    false, 0,   0.5, 0.1, 0.5, 0.99, 1,  1,     "evaded 7"},
    {"evaded then crit doubles 1",      0,    false, 0.5, 0.5, 0.1, 0.1, 0.99, 2,  2,     "evaded 7"},
    {"chance 1 always evades",          0,    false, 0,   1,   0.999, 0.5, 0,  1,  1,     "evaded 7"},
    {"def 0.95 leaves 0.05",            0.95, false, 0,   0,   0.5, 0.5, 0,    1,  0.45,  "blocked 9"},
    {"def above 0.95 leaves 0.05",      1.2,  false, 0,   0,   0.5, 0.5, 0,    1,  0.45,  "blocked 11"},
    {"berserk target takes twice",      0,    true,  0,   0,   0.5, 0.5, 0,    18, 18,    ""},
    {"berserk with def 0.95 takes 1.05", 0.95, true, 0,   0,   0.5, 0.5, 0,    10, 9.45,  "blocked 9"},
};
// clang-format on

ActionType testAction() {
  ActionType action;
  action.id = "test_hit";
  action.type = "attack";
  action.animation = "attack_hand";
  action.damage = 0.5;
  return action;
}

// Crit and evasion start at 0, so the plain setup neither doubles nor dodges whatever the rolls
// are. The enemy's life of 100 lets tests read the loss as 100 - enemyLife.
BattleSetup exampleSetup(BattleFixture& f) {
  BattleSetup setup = f.cupSetup("europe1-1");
  setup.player.attack = 20;
  setup.player.crit = 0;
  setup.enemy.defence = 0.9;
  setup.enemy.evasion = 0;
  setup.enemy.life = 100;
  return setup;
}

// Puts a buff straight into a list, without an action to bring it. Each one gets the id 100, also
// when a row lays both "def" and "bers" on the same target.
void lay(BuffList& list, const char* type, double power) {
  list.push_back(std::make_shared<RunningBuff>(RunningBuff{100, "buff", type, power, 3, {}}));
}

class WorkedExample : public ::testing::TestWithParam<Case> {};

TEST_P(WorkedExample, OneHit) {
  const Case& c = GetParam();
  BattleFixture f;
  BattleSetup setup = exampleSetup(f);
  setup.player.crit = c.doerCrit;
  setup.enemy.evasion = c.targetEvasion;
  engine::ScriptedRandom draws{c.evasionRoll, c.critRoll, c.varianceRoll};
  BattleEngine& engine = f.make(setup, draws);
  // Buffs go in after the engine is made and before the action, which has to find them in the list
  // when it resolves. A def of 0 lays no buff at all, so plain rows run with an empty list.
  if (c.targetDef > 0)
    lay(engine.enemyBuffs, "def", c.targetDef);
  if (c.targetBers)
    lay(engine.enemyBuffs, "bers", 0);
  ActionType action = testAction();
  engine.doAction(Side::player, 0, &action);
  // Under a def buff the lost life is the shown damage rounded up: 9 * 0.7 = 6.3 costs 7, and 9 *
  // 0.05 = 0.45 costs 1. Berserk adds a whole share, so with def 0.95 the hit is 9 * 1.05 = 9.45
  // and costs 10.
  EXPECT_EQ(100 - engine.enemyLife, c.lifeLost);
  ASSERT_EQ(f.view.hpBars.size(), 1u);
  // The bar gets the fraction, not the whole life lost, and products such as 9 * 0.7 are not exact
  // in binary, hence the tolerance.
  EXPECT_NEAR(f.view.hpBars[0].dmg, c.shownDamage, 1e-9);
  EXPECT_EQ(f.view.hpBars[0].newLife, engine.enemyLife);
  // All three rolls must be used in each row, even when a chance is 0 or the hit is evaded, so the
  // outcome of a hit does not shift the draws that follow it.
  EXPECT_EQ(draws.remaining(), 0u);
  if (*c.word) {
    EXPECT_NE(std::find(f.view.texts.begin(), f.view.texts.end(), c.word), f.view.texts.end()) << c.word;
  }
}

INSTANTIATE_TEST_SUITE_P(ActionResolution, WorkedExample, ::testing::ValuesIn(cases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch)))
      ch = '_';
  return name;
});

TEST(ActionResolution, PvpSharesOfTheExample) {
  struct PvpCase {
    double critRoll;
    int lifeLost;
  };
  for (const PvpCase c : {PvpCase{0.9, 16}, PvpCase{0.01, 32}}) {
    BattleFixture f;
    BattleSetup setup = exampleSetup(f);
    setup.pvp = true;
    setup.player.crit = 0.05;
    // Nothing is scripted, since the rolls arrive through `randoms`.
    engine::ScriptedRandom none;
    BattleEngine& engine = f.make(setup, none);
    ActionType action = testAction();
    // The crit roll comes first. Against a chance of 0.05, a roll of 0.9 leaves the hit at 16 and
    // a roll of 0.01 doubles it to 32.
    const HitRandoms randoms{c.critRoll, 0.9, 0.5};
    engine.doAction(Side::player, 0, &action, true, &randoms);
    EXPECT_EQ(100 - engine.enemyLife, c.lifeLost);
  }
}

TEST(ActionResolution, AnAttackBuffOfTheActionCountsInItsOwnHit) {
  BattleFixture f;
  engine::ScriptedRandom draws{0.5, 0.5, 0};
  BattleEngine& engine = f.make(exampleSetup(f), draws);
  ActionType action = testAction();
  // The power is a share of the attack: 20 grows by half to 30 before the damage is worked out.
  // Applied after the hit, it would leave the loss at 9.
  action.buffs = {{"buff", "attack", 0.5, 2, {}}};
  engine.doAction(Side::player, 0, &action);
  // round(0.5 * 30 * 0.9) = round(13.5) = 14.
  EXPECT_EQ(100 - engine.enemyLife, 14);
  ASSERT_EQ(engine.playerBuffs.size(), 1u);
}

TEST(ActionResolution, SpikesReflectTheFinalDamage) {
  BattleFixture f;
  engine::ScriptedRandom draws{0.5, 0.5, 0};
  BattleEngine& engine = f.make(exampleSetup(f), draws);
  lay(engine.enemyBuffs, "spike", 0.7);
  // The setup does not fix the player's life, so the reflection is measured as a difference.
  const int before = engine.playerLife;
  ActionType action = testAction();
  engine.doAction(Side::player, 0, &action);
  EXPECT_EQ(100 - engine.enemyLife, 9);
  EXPECT_EQ(before - engine.playerLife, 6); // floor(9 * 0.7)
}

TEST(ActionResolution, ReflectedDamageNeverTakesTheAttackersLifeBelowZero) {
  // The hit of 9 reflects floor(9 * 0.7) = 6 onto the attacker.
  struct Reflection {
    const char* rule;
    int lifeBefore;
    int lifeAfter;
  };
  const Reflection reflections[] = {
      {"a life above the reflection keeps the rest", 7, 1},
      {"a life of exactly the reflection ends at 0", 6, 0},
      {"a life below the reflection ends at 0, not below", 2, 0},
  };
  for (const Reflection& r : reflections) {
    SCOPED_TRACE(r.rule);
    BattleFixture f;
    BattleSetup setup = exampleSetup(f);
    setup.playerLife = r.lifeBefore;
    engine::ScriptedRandom draws{0.5, 0.5, 0};
    BattleEngine& engine = f.make(setup, draws);
    lay(engine.enemyBuffs, "spike", 0.7);
    ActionType action = testAction();
    engine.doAction(Side::player, 0, &action);
    EXPECT_EQ(engine.playerLife, r.lifeAfter);
    // Stopping the attacker's life at 0 does not shrink the hit itself: the enemy loses the full 9
    // in each row.
    EXPECT_EQ(100 - engine.enemyLife, 9);
    // The player's next turn starts at that life: at 0 it is lost.
    engine.nextMove(Side::player);
    EXPECT_EQ(engine.playerLife, r.lifeAfter);
    // The loss may be waiting as a request, where 2 stands for a loss, or already be on screen;
    // either counts, because this test never opens the gate for the results.
    EXPECT_EQ(engine.needToShowWinLoseScreen == 2 || engine.showingWinLoseScreen, r.lifeAfter == 0);
  }
}

TEST(ActionResolution, HealsAreCutAtTheMaximumAndDrawFirst) {
  BattleFixture f;
  BattleSetup setup = exampleSetup(f);
  // The heal is 10 * 0.8 = 8 before variance, which would already take 95 to 103, so only the
  // maximum keeps the life at 100.
  setup.player.heal = 10;
  setup.player.life = 100;
  setup.playerLife = 95;
  // The heal's variance, then the two rolls; no damage, so no variance draw.
  engine::ScriptedRandom draws{0.99, 0.5, 0.5};
  BattleEngine& engine = f.make(setup, draws);
  ActionType action = testAction();
  action.damage = 0;
  action.effects = {{"heal", 0.8, {}}};
  engine.doAction(Side::player, 0, &action);
  EXPECT_EQ(engine.playerLife, 100);
  EXPECT_EQ(engine.enemyLife, 100);
  EXPECT_EQ(draws.remaining(), 0u);
}

TEST(ActionResolution, AStunMarksTheTarget) {
  BattleFixture f;
  engine::ScriptedRandom draws{0.5, 0.5, 0};
  BattleEngine& engine = f.make(exampleSetup(f), draws);
  ActionType action = testAction();
  action.effects = {{"stun", 0, {}}};
  engine.doAction(Side::player, 0, &action);
  EXPECT_TRUE(engine.enemy_stunned);
  EXPECT_FALSE(engine.player_stunned);
}

TEST(ActionResolution, ADebuffPerHitJoinsTheTargetsList) {
  BattleFixture f;
  // Two hits of three draws each: evasion, crit, variance.
  engine::ScriptedRandom draws{0.5, 0.5, 0, 0.5, 0.5, 0};
  BattleEngine& engine = f.make(exampleSetup(f), draws);
  ActionType action = testAction();
  action.buffs = {{"debuff", "damage", 20, 2, {}}};
  engine.doAction(Side::player, 0, &action, true);
  engine.doAction(Side::player, 0, &action, false);
  // Equal debuffs are kept as two entries; the second hit neither replaces nor refreshes the
  // first.
  EXPECT_EQ(engine.enemyBuffs.size(), 2u);
  EXPECT_TRUE(engine.playerBuffs.empty());
}

} // namespace

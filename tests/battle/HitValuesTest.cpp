/*
 * Checks how the running buffs of two fighters become the figures of one hit. Each case turns two
 * short lists into buff records, passes them with two fixed fighters to hitValues and compares the
 * six fields of the result. The doer's buffs may move attack and crit, the target's the other
 * four, and debuffs move none of them.
 */
#include "battle/HitValues.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

namespace {

struct Buff {
  const char* bufftype;
  const char* type;
  double power;
};

// Fills the fields that no case varies with fixed values.
BuffList listOf(std::initializer_list<Buff> running) {
  BuffList buffs;
  for (const Buff& b : running)
    buffs.push_back(std::make_shared<RunningBuff>(RunningBuff{0, b.bufftype, b.type, b.power, 2, {}}));
  return buffs;
}

Fighter fighter(double attack, double crit, double evasion) {
  Fighter side;
  side.attack = attack;
  side.crit = crit;
  side.evasion = evasion;
  return side;
}

// Attack shares are added before multiplying: 40 x (1 + 0.3 + 0.2) = 60, and under berserk 40 x
// (2.25 + 0.5) = 110. Defence is subtracted from the damage factor: 1 - 0.7 - 0.5 is raised to
// 0.05, while block keeps the uncapped sum 1.2.
TEST(HitValues, TheDoersAndTheTargetsBuffsEachCountOnTheirOwnSide) {
  struct Case {
    const char* rule;
    std::initializer_list<Buff> doer;
    std::initializer_list<Buff> target;
    HitValues expected;
  };
  // The doer attacks with 40, crit 0.1; the target evades 0.05.
  const Case cases[] = {
      {"no buffs", {}, {}, {40, 0.1, 0.05, 1, 0, 0}},
      {"attack buffs add to the factor 1",
       {{"buff", "attack", 0.3}, {"buff", "attack", 0.2}},
       {},
       {60, 0.1, 0.05, 1, 0, 0}},
      {"berserk makes the factor 2.25", {{"buff", "bers", 1}, {"buff", "attack", 0.5}}, {}, {110, 0.1, 0.05, 1, 0, 0}},
      {"crit is capped at 1", {{"buff", "crit", 0.6}, {"buff", "crit", 0.5}}, {}, {40, 1, 0.05, 1, 0, 0}},
      {"evasion is capped at 1", {}, {{"buff", "evasion", 1.2}}, {40, 0.1, 1, 1, 0, 0}},
      {"defence lets the rest through and blocks its share",
       {},
       {{"buff", "def", 0.25}},
       {40, 0.1, 0.05, 0.75, 0.25, 0}},
      {"at least 0.05 gets through", {}, {{"buff", "def", 0.7}, {"buff", "def", 0.5}}, {40, 0.1, 0.05, 0.05, 1.2, 0}},
      {"a target in berserk takes one more",
       {},
       {{"buff", "bers", 1}, {"buff", "def", 0.25}},
       {40, 0.1, 0.05, 1.75, 0.25, 0}},
      {"the target's spikes send their share back", {}, {{"buff", "spike", 0.7}}, {40, 0.1, 0.05, 1, 0, 0.7}},
      {"the doer's defence and spikes do not count",
       {{"buff", "def", 0.5}, {"buff", "spike", 0.7}, {"buff", "evasion", 0.5}},
       {},
       {40, 0.1, 0.05, 1, 0, 0}},
      {"the target's attack and crit do not count",
       {},
       {{"buff", "attack", 1}, {"buff", "crit", 1}},
       {40, 0.1, 0.05, 1, 0, 0}},
      {"debuffs do not count",
       {{"debuff", "attack", 1}},
       {{"debuff", "def", 0.5}, {"debuff", "damage", 10}},
       {40, 0.1, 0.05, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // The doer's evasion 0.5 and the target's attack 10 and crit 0.9 appear in no expected result,
    // so a figure read from the wrong fighter shows up.
    const HitValues values = hitValues(fighter(40, 0.1, 0.5), listOf(c.doer), fighter(10, 0.9, 0.05), listOf(c.target));
    // Sums such as 0.7 + 0.5 carry rounding, so the comparison allows a few units in the last
    // place.
    EXPECT_DOUBLE_EQ(values.attack, c.expected.attack);
    EXPECT_DOUBLE_EQ(values.crit, c.expected.crit);
    EXPECT_DOUBLE_EQ(values.evasion, c.expected.evasion);
    EXPECT_DOUBLE_EQ(values.damageFactor, c.expected.damageFactor);
    EXPECT_DOUBLE_EQ(values.block, c.expected.block);
    EXPECT_DOUBLE_EQ(values.spike, c.expected.spike);
  }
}

} // namespace

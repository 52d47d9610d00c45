/*
 * Checks finding a roster row by id and generating an enemy from a row, a level and a factor. A
 * lookup gives a pointer into the shared list, while generation gives an optional record of its
 * own with new stats and a fixed logic. The tests therefore compare addresses for the first, and
 * values and independence for the second.
 */
#include "RosterTesting.h"

#include <gtest/gtest.h>

namespace {

TEST(RosterLookup, FindsRowsByIdAndAnswersNullOtherwise) {
  struct Case {
    const char* id;
    int row;
  };
  // A row of -1 means no match. Row 0 is the tutorial and each continent fills 20 rows after it,
  // so africa3-5 is 20 + 2 * 5 + 5 = 35. The misses cover cups and fights out of range, letter
  // case and a trailing space.
  const Case cases[] = {{"tutorial", 0},    {"europe1-1", 1},  {"africa3-5", 35}, {"namerica4-5", 120},
                        {"europe15-1", -1}, {"europe1-6", -1}, {"europe5-1", -1}, {"europe11", -1},
                        {"pvp", -1},        {"", -1},          {"Europe1-1", -1}, {"europe1-1 ", -1}};
  for (const Case& c : cases) {
    const EnemyRecord* found = roster().returnCreatureById(c.id);
    if (c.row < 0)
      EXPECT_EQ(found, nullptr) << '"' << c.id << '"';
    else
      EXPECT_EQ(found, &roster().enemyCreaturesList[c.row]) << c.id;
  }
}

TEST(RosterLookup, HandsOutTheStoredRecordItself) {
  EXPECT_EQ(roster().returnCreatureById("asia2-3"), roster().returnCreatureById("asia2-3"));
}

TEST(GeneratedEnemy, StatsFollowLevelAndFactor) {
  struct Case {
    const char* rule;
    int level;
    double factor;
    CreatureStats stats;
  };
  // Crit grows by 0.007 a level up to 0.33: level 47 gives 0.329, while level 48 would give 0.336
  // and is capped. Life at factor 0 is 4 * level * level. At level 10 the factor 0.123 adds 24 to
  // 400, and 0.999 adds 199, so fractions are dropped.
  const Case cases[] = {
      {"rank 1 with factor 0.123", 10, 0.123, {0.07, 54, 0.9, 53, 0.2, 424}},
      {"first mod fight with r 0.5", 8, 0.5, {0.056, 54, 0.9, 52, 0.2, 356}},
      {"crit capped from level 48", 48, 0, {0.33, 240, 0.9, 240, 0.2, 4 * 48 * 48}},
      {"crit below the cap at level 47", 47, 0, {0.329, 235, 0.9, 235, 0.2, 4 * 47 * 47}},
      {"factor just under 1", 10, 0.999, {0.07, 84, 0.9, 79, 0.2, 599}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const std::optional<EnemyRecord> enemy = roster().returnGeneratedCreature("europe2-3", c.level, c.factor);
    // Ends the test on an empty optional, which must not be dereferenced below.
    ASSERT_TRUE(enemy);
    EXPECT_EQ(enemy->level, c.level);
    // Stats are compared exactly, so even a changed order of floating-point operations in the
    // formula can fail here.
    EXPECT_EQ(enemy->stats.crit, c.stats.crit);
    EXPECT_EQ(enemy->stats.attack, c.stats.attack);
    EXPECT_EQ(enemy->stats.defence, c.stats.defence);
    EXPECT_EQ(enemy->stats.heal, c.stats.heal);
    EXPECT_EQ(enemy->stats.evasion, c.stats.evasion);
    EXPECT_EQ(enemy->stats.life, c.stats.life);
  }
}

TEST(GeneratedEnemy, KeepsTheRowsIdentityAndLookAndMovesFirstWithTheFixedLogic) {
  const EnemyRecord& source = row("europe1-4");
  const std::optional<EnemyRecord> enemy = roster().returnGeneratedCreature("europe1-4", 12, 0.3);
  ASSERT_TRUE(enemy);
  EXPECT_EQ(enemy->id, source.id);
  EXPECT_EQ(enemy->creature, source.creature);
  EXPECT_EQ(enemy->name, source.name);
  EXPECT_EQ(enemy->look, source.look);
  EXPECT_TRUE(enemy->goesFirst);
  // The moves are compared in order, the 60 percent entry before the 15 percent one.
  const EnemyLogic fixed{.moves = {"opponent"},
                         .exactTurnMoves = {},
                         .healthRelatedMoves = {{60, "lvl3_buffhealheal", false}, {15, "ai_teethheal_1", false}}};
  EXPECT_EQ(enemy->logic, fixed);
}

TEST(GeneratedEnemy, LeavesTheRowUnchangedAndSharesNothingWithIt) {
  const EnemyRecord& source = row("europe1-4");
  // A copy is needed because source refers to the shared row itself; comparing that with itself
  // afterwards would prove nothing.
  const EnemyRecord before = source;
  std::optional<EnemyRecord> first = roster().returnGeneratedCreature("europe1-4", 30, 0.7);
  std::optional<EnemyRecord> second = roster().returnGeneratedCreature("europe1-4", 30, 0.7);
  ASSERT_TRUE(first && second);
  // Changes one result so that storage shared with the second result or with the row would show up
  // below.
  first->logic.healthRelatedMoves[0].activated = true;
  first->look[0].frame = 5;
  EXPECT_FALSE(second->logic.healthRelatedMoves[0].activated);
  EXPECT_EQ(second->stats.life, first->stats.life) << "same id, level and factor give the same record";

  EXPECT_FALSE(source.goesFirst);
  EXPECT_EQ(source.level, before.level);
  EXPECT_EQ(source.logic, before.logic);
  EXPECT_EQ(source.look, before.look);
  EXPECT_EQ(source.stats.attack, before.stats.attack);
  EXPECT_EQ(source.stats.life, before.stats.life);
}

TEST(GeneratedEnemy, TheTutorialRowServesAndAnUnknownIdGivesNull) {
  EXPECT_EQ(roster().returnGeneratedCreature("tutorial", 8, 0)->name, "tutorial_enemyName");
  EXPECT_FALSE(roster().returnGeneratedCreature("europe5-1", 10, 0.5));
  EXPECT_FALSE(roster().returnGeneratedCreature("", 10, 0.5));
}

} // namespace

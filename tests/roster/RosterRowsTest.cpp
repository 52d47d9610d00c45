/*
 * Compares the parsed roster with a stored JSON fixture, checks that separate EnemyCreatures
 * objects share one list, and checks the error texts of the row parser. Records are turned into
 * nested JSON arrays first, so a mismatch prints both sides whole.
 */
#include "RosterTesting.h"
#include "model/creatures/EnemyRoster.h"
#include "tests/creatures/TableFixture.h"

#include <gtest/gtest.h>

namespace {

// An unset value becomes JSON null, which keeps it distinct from 0.
nlohmann::json optional(const std::optional<int>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json();
}

// The order of the values is the fixture's format, so a field moved here breaks the comparison for
// the whole list. The inner lists start as explicit arrays so that an empty one compares as [] and
// not as null.
nlohmann::json rosterRow(const EnemyRecord& record) {
  nlohmann::json look = nlohmann::json::array();
  for (const LookPart& part : record.look)
    look.push_back({part.name, part.frame, part.filter});
  nlohmann::json exact = nlohmann::json::array();
  for (const ExactTurnMove& move : record.logic.exactTurnMoves)
    exact.push_back({move.action, optional(move.turn), optional(move.divisibleBy)});
  nlohmann::json health = nlohmann::json::array();
  for (const HealthRelatedMove& move : record.logic.healthRelatedMoves)
    health.push_back({move.percent, move.action, move.activated});
  const CreatureStats& s = record.stats;
  return {record.id,    record.creature,    record.name,
          record.level, record.goesFirst,   {s.crit, s.attack, s.defence, s.heal, s.evasion, s.life},
          look,         record.logic.moves, exact,
          health};
}

TEST(RosterRows, AreTheRecordsTheTableHasAlwaysGiven) {
  const std::vector<EnemyRecord>& list = roster().enemyCreaturesList;
  const nlohmann::json expected = tableFixture("roster");
  // Stops before the loop, which indexes both lists by the same k.
  ASSERT_EQ(list.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k)
    EXPECT_EQ(rosterRow(list[k]), expected[k]) << list[k].id;
}

// Addresses are compared, since equal contents would also pass for a second parse.
TEST(RosterRows, AreParsedOnceAndShared) {
  const EnemyCreatures other;
  EXPECT_EQ(&other.enemyCreaturesList, &roster().enemyCreaturesList);
  EXPECT_EQ(&enemyRoster(), &roster().enemyCreaturesList);
}

TEST(RosterRows, ARowThatDoesNotParseNamesItself) {
  struct Case {
    const char* exact;
    const char* health;
    const char* error;
  };
  const Case cases[] = {
      {"turn 1", "", "Enemy roster row broken: bad exact-turn entry: turn 1"},
      {"once 2 ai_poison_1", "", "Enemy roster row broken: bad exact-turn entry: once 2 ai_poison_1"},
      {"every x ai_poison_1", "", "Enemy roster row broken: not a number: x"},
      {"", "30", "Enemy roster row broken: bad health entry: 30"},
      {"", "30% basic_heal", "Enemy roster row broken: not a number: 30%"},
  };
  for (const Case& c : cases) {
    // Only the exact-turn and health texts vary, and each case fills one of them, so the error can
    // be traced to that entry.
    const RosterRow row{"broken", "europe_enemies", "x", 1, false, {}, {}, "ai_basic_head", c.exact, c.health};
    try {
      parseRosterRow(row);
      ADD_FAILURE() << c.error << " parsed";
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

} // namespace

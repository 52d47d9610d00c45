#include "RosterTesting.h"
#include "tests/creatures/TableFixture.h"

#include <gtest/gtest.h>

namespace {

nlohmann::json optional(const std::optional<int>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json();
}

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
  ASSERT_EQ(list.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k)
    EXPECT_EQ(rosterRow(list[k]), expected[k]) << list[k].id;
}

} // namespace

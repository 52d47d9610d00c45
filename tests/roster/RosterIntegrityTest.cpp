/*
 * Checks the roster's rows as data: their order, ids, name keys, levels and stats. Some tests walk
 * the whole list and hold each row to a rule or a range, while others pin chosen rows to exact
 * numbers. A change to the roster's balance may therefore have to be made both in a range and in a
 * pinned row here.
 */
#include "RosterTesting.h"
#include "texts/EnglishCatalogue.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(RosterIntegrity, RowsFollowTheTutorialThenContinentCupFightOrder) {
  const std::vector<EnemyRecord>& list = roster().enemyCreaturesList;
  // One tutorial row and 6 continents x 4 cups x 5 fights make 121. The assert ends the test on
  // another size, before the fixed indexes below could run past the list.
  ASSERT_EQ(list.size(), 121u);
  EXPECT_EQ(list[0].id, "tutorial");
  EXPECT_EQ(list[0].creature, "europe_enemies");
  EXPECT_EQ(list[0].name, "tutorial_enemyName");
  EXPECT_FALSE(list[0].goesFirst);
  for (int c = 0; c < 6; ++c)
    for (int cup = 1; cup <= 4; ++cup)
      for (int fight = 1; fight <= 5; ++fight) {
        const std::string continent = continents[c];
        // Continent index 2, cup 3, fight 4 gives 1 + 40 + 10 + 3 = row 54; the last fight of all
        // gives 1 + 100 + 15 + 4 = row 120.
        const EnemyRecord& record = list[1 + 20 * c + 5 * (cup - 1) + (fight - 1)];
        SCOPED_TRACE(record.id);
        EXPECT_EQ(record.id, fightId(continent, cup, fight));
        EXPECT_EQ(record.creature, continent + "_enemies");
        // The name key has no dash between cup and fight, unlike the id: "europe1-1" goes with
        // "europe11_enemyName".
        EXPECT_EQ(record.name, continent + std::to_string(cup) + std::to_string(fight) + "_enemyName");
        EXPECT_EQ(record.goesFirst, fight == 5) << "only the finals open the fight";
      }
}

TEST(RosterIntegrity, EveryNameKeyIsInTheEnglishCatalogue) {
  const TextTable& english = englishCatalogue();
  for (const EnemyRecord& record : roster().enemyCreaturesList)
    EXPECT_TRUE(english.contains(record.name)) << record.name;
}

TEST(RosterIntegrity, LevelsRiseWithTheContinentsAndNeverFallWithinOne) {
  struct Case {
    const char* continent;
    int lowest;
    int highest;
  };
  // Neighbours may share a level at the border: europe ends on 6 where africa begins. As no row
  // falls below the one before it, the first and last rows are also the lowest and highest.
  const Case cases[] = {{"europe", 1, 6},     {"africa", 6, 9},  {"asia", 9, 10},
                        {"samerica", 10, 12}, {"ocean", 12, 14}, {"namerica", 15, 18}};
  for (const Case& c : cases) {
    const std::vector<const EnemyRecord*> rows = continentRows(c.continent);
    EXPECT_EQ(rows.front()->level, c.lowest) << c.continent;
    EXPECT_EQ(rows.back()->level, c.highest) << c.continent;
    for (std::size_t i = 1; i < rows.size(); ++i)
      EXPECT_GE(rows[i]->level, rows[i - 1]->level) << rows[i]->id;
  }
  EXPECT_EQ(row("tutorial").level, 1);
}

TEST(RosterIntegrity, StatsStayWithinTheRosterRanges) {
  for (const EnemyRecord& record : roster().enemyCreaturesList) {
    SCOPED_TRACE(record.id);
    const CreatureStats& s = record.stats;
    EXPECT_TRUE(s.crit >= 0.01 && s.crit <= 0.7);
    // Comparing with floor() demands whole numbers for attack, heal and life; crit, defence and
    // evasion may be fractions.
    EXPECT_TRUE(s.attack >= 5 && s.attack <= 235 && s.attack == std::floor(s.attack));
    EXPECT_TRUE(s.defence >= 0.3 && s.defence <= 2);
    EXPECT_TRUE(s.heal >= 5 && s.heal <= 200 && s.heal == std::floor(s.heal));
    EXPECT_TRUE(s.evasion >= 0.01 && s.evasion <= 0.3);
    EXPECT_TRUE(s.life >= 40 && s.life <= 4655 && s.life == std::floor(s.life));
  }
}

TEST(RosterIntegrity, StatsOfTellingRows) {
  struct Case {
    const char* id;
    int level;
    CreatureStats stats;
  };
  // By the ranges above, the six numbers read crit, attack, defence, heal, evasion, life. Several
  // rows sit on a limit of those ranges, such as the tutorial's life of 40 and the 4655 of
  // namerica3-5. They are compared without tolerance.
  const Case cases[] = {
      {"tutorial", 1, {0.01, 5, 2, 5, 0.01, 40}},
      {"europe1-1", 1, {0.01, 10, 2, 10, 0.01, 60}},
      {"europe4-1", 5, {0.05, 26, 1.8, 27, 0.01, 220}},
      {"africa3-5", 8, {0.08, 36, 1.4, 35, 0.23, 377}},
      {"asia4-5", 10, {0.3, 70, 1, 40, 0.01, 680}},
      {"samerica1-4", 10, {0.07, 84, 0.92, 56, 0.1, 650}},
      {"ocean4-5", 14, {0.01, 150, 0.3, 100, 0.1, 1000}},
      {"namerica2-1", 16, {0.7, 80, 0.3, 70, 0.1, 1200}},
      {"namerica3-5", 18, {0.1, 195, 1, 200, 0.1, 4655}},
      {"namerica4-3", 18, {0.2, 200, 0.6, 100, 0.2, 2222}},
      {"namerica4-5", 18, {0.26, 235, 0.7, 120, 0.2, 2800}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const EnemyRecord& record = row(c.id);
    EXPECT_EQ(record.level, c.level);
    EXPECT_EQ(record.stats.crit, c.stats.crit);
    EXPECT_EQ(record.stats.attack, c.stats.attack);
    EXPECT_EQ(record.stats.defence, c.stats.defence);
    EXPECT_EQ(record.stats.heal, c.stats.heal);
    EXPECT_EQ(record.stats.evasion, c.stats.evasion);
    EXPECT_EQ(record.stats.life, c.stats.life);
  }
}

TEST(RosterIntegrity, EuropeTakesDoubleDamageInItsFirstThreeCupsAndOceanHalfOrLess) {
  // Ids compare as text: "europe3-5" sorts before "europe4" and "europe4-1" after it. The equality
  // works both ways, so a cup 4 row with a defence of 2 fails as well.
  for (const EnemyRecord* record : continentRows("europe"))
    EXPECT_EQ(record->stats.defence == 2, record->id < "europe4") << record->id;
  for (const EnemyRecord* record : continentRows("ocean"))
    EXPECT_TRUE(record->stats.defence <= 0.5 && record->stats.defence >= 0.3) << record->id;
}

} // namespace

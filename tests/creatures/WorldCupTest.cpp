#include "creatures/WorldCup.h"

#include <gtest/gtest.h>

namespace {

TEST(WorldCup, StartsWithOnlyTheFirstCupOpen) {
  const WorldCup cup;
  const char* const continents[] = {"europe", "africa", "asia", "samerica", "ocean", "namerica"};
  ASSERT_EQ(cup.tournament.size(), std::size(continents));
  for (std::size_t c = 0; c < cup.tournament.size(); ++c) {
    const CupTournament& tour = cup.tournament[c];
    EXPECT_EQ(tour.id, continents[c]);
    ASSERT_EQ(tour.levels.size(), 4u);
    for (std::size_t k = 0; k < tour.levels.size(); ++k) {
      const CupLevel& level = tour.levels[k];
      EXPECT_EQ(level.id, tour.id + std::to_string(k + 1));
      EXPECT_EQ(level.locked, level.id != "europe1") << level.id;
      EXPECT_FALSE(level.completed);
      EXPECT_FALSE(level.started);
      ASSERT_EQ(level.enemies.size(), 5u);
      for (std::size_t f = 0; f < level.enemies.size(); ++f) {
        EXPECT_EQ(level.enemies[f].id, level.id + "-" + std::to_string(f + 1));
        EXPECT_FALSE(level.enemies[f].completed);
      }
    }
  }
}

} // namespace

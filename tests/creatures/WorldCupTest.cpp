/*
 * Checks the table of continents, cups and fights that a WorldCup builds, and the map points kept
 * beside it. The tests walk tournament, its levels and their enemies, compare chosen rows with
 * literal values, and then check rules that hold across the table. Lookups by id give a variant
 * holding a record pointer or null, which the as helpers turn into a plain pointer that can be
 * compared with the address in the table. Each test builds its own WorldCup, so a test that
 * changes a record leaves the others alone.
 */
#include "model/creatures/WorldCup.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// The order matters: it is the order of the table, so the index here is also the continent index
// in tournament, coords and the first number of an IJ.
const char* const continents[] = {"europe", "africa", "asia", "samerica", "ocean", "namerica"};

// The variant stores pointers, so get_if gives a pointer to the stored pointer. A variant holding
// another kind of record, or null, gives nullptr instead of throwing.
template <typename T> T* as(const WorldCup::TournamentRef& ref) {
  T* const* found = std::get_if<T*>(&ref);
  return found ? *found : nullptr;
}

template <typename T> T* as(const WorldCup::CoordRef& ref) {
  T* const* found = std::get_if<T*>(&ref);
  return found ? *found : nullptr;
}

// Ids count from 1 while indexes count from 0: tournament[0].levels[0] is "europe1" and its first
// fight is "europe1-1".
TEST(WorldCup, StartsWithOnlyTheFirstCupOpen) {
  const WorldCup cup;
  // An ASSERT, since the loop below uses the same index on continents and would read past its end
  // if the table were longer.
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

TEST(WorldCup, MapPointsFollowTheTableAndTheLastCupSitsOnItsContinent) {
  struct Case {
    const char* id;
    int x;
    int y;
  };
  const Case cases[] = {
      {"europe", 941, 226},    {"europe1", 839, 211},   {"europe3", 1011, 296}, {"africa2", 1194, 502},
      {"asia1", 1611, 234},    {"samerica2", 544, 737}, {"ocean3", 1783, 574},  {"namerica", 366, 299},
      {"namerica1", 256, 256}, {"namerica3", 491, 296}, {"samerica", 623, 656}, {"ocean", 1673, 593},
  };
  WorldCup cup;
  for (const Case& c : cases) {
    // A bare continent name leads to a ContinentCoord and a name with a cup number to a CupCoord,
    // so the type has to be found before x and y can be read.
    const WorldCup::CoordRef ref = cup.getCoordById(c.id);
    const bool continent = std::holds_alternative<ContinentCoord*>(ref);
    const int x = continent ? as<ContinentCoord>(ref)->x : as<CupCoord>(ref)->x;
    const int y = continent ? as<ContinentCoord>(ref)->y : as<CupCoord>(ref)->y;
    EXPECT_EQ(x, c.x) << c.id;
    EXPECT_EQ(y, c.y) << c.id;
  }
  ASSERT_EQ(cup.coords.size(), std::size(continents));
  for (std::size_t c = 0; c < cup.coords.size(); ++c) {
    const ContinentCoord& continent = cup.coords[c];
    EXPECT_EQ(continent.id, cup.tournament[c].id);
    ASSERT_EQ(continent.levels.size(), 4u);
    // The map points and the tournament table are separate lists that must keep the same order,
    // continent by continent and cup by cup.
    for (std::size_t k = 0; k < 4; ++k)
      EXPECT_EQ(continent.levels[k].id, cup.tournament[c].levels[k].id);
    // The fourth cup shares the point of its continent, so moving one in the table means moving
    // the other.
    EXPECT_EQ(continent.levels[3].x, continent.x) << continent.id;
    EXPECT_EQ(continent.levels[3].y, continent.y) << continent.id;
  }
  ContinentCoord* asia = as<ContinentCoord>(cup.getCoordById("asia"));
  CupCoord* asia4 = as<CupCoord>(cup.getCoordById("asia4"));
  ASSERT_TRUE(asia && asia4);
  // Both ids give the same point but two distinct records; the cast to void* lets pointers of
  // different types be compared.
  EXPECT_NE(static_cast<void*>(asia), static_cast<void*>(asia4));
  EXPECT_EQ(std::pair(asia4->x, asia4->y), std::pair(1513, 327));
}

TEST(WorldCup, LookupsAnswerTheStoredRecordOrNull) {
  WorldCup cup;
  // Comparing addresses proves that the lookup hands out the record in the table and not a copy.
  EXPECT_EQ(as<CupTournament>(cup.getTournamentById("ocean")), &cup.tournament[4]);
  EXPECT_EQ(as<CupLevel>(cup.getTournamentById("ocean2")), &cup.tournament[4].levels[1]);
  EXPECT_EQ(as<CupCoord>(cup.getCoordById("ocean2")), &cup.coords[4].levels[1]);
  // Fights are not found by this lookup, case counts, and cup numbers run from 1 to 4.
  for (const char* id : {"ocean2-1", "", "Ocean", "ocean5", "europe0"})
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(cup.getTournamentById(id))) << id;
  // "namerica41" begins with a valid id, so a match on the beginning alone would fail here.
  for (const char* id : {"ocean2-1", "", "asia 1", "namerica41"})
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(cup.getCoordById(id))) << id;

  // An IJ is the zero-based continent and cup: "samerica3" is continent 3 and cup 3 - 1 = 2. Only
  // cup ids have one; continents and fights give nullopt.
  struct Case {
    const char* id;
    std::optional<WorldCup::IJ> ij;
  };
  const Case cases[] = {
      {"samerica3", WorldCup::IJ{3, 2}}, {"namerica4", WorldCup::IJ{5, 3}}, {"europe1", WorldCup::IJ{0, 0}},
      {"samerica", std::nullopt},        {"europe1-1", std::nullopt},       {"", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cup.getTournamentIJById(c.id), c.ij) << c.id;

  as<CupLevel>(cup.getTournamentById("asia2"))->locked = false;
  EXPECT_FALSE(cup.tournament[2].levels[1].locked) << "a change through the lookup reaches the table";
}

TEST(WorldCup, RewardsFollowTheTable) {
  struct Case {
    const char* fight;
    Reward reward;
  };
  const Case cases[] = {
      {"europe1-1", {40, {0, 0, 3, 0}, false}},    {"europe1-4", {80, {0, 2, 1, 1}, false}},
      {"europe1-5", {200, {0, 0, 0, 0}, true}},    {"europe3-4", {100, {0, 2, 2, 1}, false}},
      {"africa4-5", {355, {0, 0, 0, 0}, true}},    {"asia4-4", {155, {3, 3, 3, 1}, false}},
      {"samerica4-2", {170, {2, 3, 3, 0}, false}}, {"ocean2-3", {170, {2, 2, 2, 1}, false}},
      {"namerica4-3", {180, {3, 3, 2, 1}, false}}, {"namerica4-5", {600, {0, 0, 0, 0}, true}},
  };
  WorldCup cup;
  // Flattens the table by fight id, so a case needs no indexes; at() throws if a fight is not
  // there.
  std::map<std::string, Reward> byId;
  for (const CupTournament& tour : cup.tournament)
    for (const CupLevel& level : tour.levels)
      for (const CupFight& fight : level.enemies)
        byId[fight.id] = fight.reward;
  for (const Case& c : cases)
    EXPECT_EQ(byId.at(c.fight), c.reward) << c.fight;

  // In these cups the third fight gives the fourth gem as well; in the others only the fourth
  // fight does.
  const std::set<std::string> specialOnThird = {"ocean2",    "ocean3",    "ocean4",   "namerica1",
                                                "namerica2", "namerica3", "namerica4"};
  for (const CupTournament& tour : cup.tournament)
    for (const CupLevel& level : tour.levels) {
      const std::vector<CupFight>& f = level.enemies;
      for (int k = 0; k < 4; ++k) {
        EXPECT_FALSE(f[k].reward.key) << f[k].id;
        for (int g = 0; g < 3; ++g)
          EXPECT_TRUE(f[k].reward.gems[g] >= 0 && f[k].reward.gems[g] <= 3) << f[k].id;
        const bool special = k == 3 || (k == 2 && specialOnThird.count(level.id));
        EXPECT_EQ(f[k].reward.gems[3], special ? 1 : 0) << f[k].id;
        // Money rises by 10 a fight over the first four. The first cup has its own steps: it goes
        // from 40 to 80 in three fights, where steps of 10 would give 70.
        if (k > 0 && level.id != "europe1") {
          EXPECT_EQ(f[k].reward.money, f[k - 1].reward.money + 10) << f[k].id;
        }
      }
      // The fifth fight pays a key in place of gems.
      EXPECT_TRUE(f[4].reward.key) << f[4].id;
      EXPECT_EQ(f[4].reward.gems, (std::array<int, 4>{0, 0, 0, 0})) << f[4].id;
    }
}

TEST(WorldCup, EveryIdIsUnique) {
  const WorldCup cup;
  std::set<std::string> ids;
  std::size_t count = 0;
  for (const CupTournament& tour : cup.tournament) {
    ids.insert(tour.id);
    ++count;
    for (const CupLevel& level : tour.levels) {
      ids.insert(level.id);
      ++count;
      for (const CupFight& fight : level.enemies) {
        ids.insert(fight.id);
        ++count;
      }
    }
  }
  // Six continents, 6 * 4 = 24 cups and 24 * 5 = 120 fights make 150 ids. The set drops
  // duplicates, so a repeated id would leave it smaller than count.
  EXPECT_EQ(count, 6u + 24u + 120u);
  EXPECT_EQ(ids.size(), count);
}

TEST(WorldCup, TwoTablesKeepTheirOwnProgress) {
  // One table is changed while another already exists, and a third is made afterwards, so shared
  // records and a changed starting state would both show.
  WorldCup dogs;
  const WorldCup cats;
  dogs.tournament[0].levels[0].enemies[0].completed = true;
  dogs.tournament[0].levels[1].locked = false;
  EXPECT_FALSE(cats.tournament[0].levels[0].enemies[0].completed);
  EXPECT_TRUE(cats.tournament[0].levels[1].locked);
  // Every table starts from one state the run builds once; a table made later starts from it unchanged.
  const WorldCup rats;
  EXPECT_FALSE(rats.tournament[0].levels[0].enemies[0].completed);
  EXPECT_TRUE(rats.tournament[0].levels[1].locked);
  EXPECT_FALSE(rats.tournament[0].levels[0].locked);
}

} // namespace

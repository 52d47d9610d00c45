/*
 * Checks the trophy table and the rule behind each entry without a map or a display. Progress
 * holds the variables and four creatures, a case changes one part of them, and the set of ids
 * earned afterwards is compared as a whole. A trophy that lights by mistake therefore fails the
 * case just as a missing one does.
 */
#include "model/Trophies.h"

#include "model/creatures/CatCreature.h"
#include "model/creatures/DogCreature.h"
#include "model/creatures/RatCreature.h"
#include "model/creatures/TurtleCreature.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace {

struct Progress {
  engine::Random random;
  GameVars vars;
  DogCreature dog{random};
  CatCreature cat{random};
  RatCreature rat{random};
  TurtleCreature turtle{random};

  // Runs the whole table over pointers to the four creatures, in the order dog, cat, rat, turtle.
  std::set<std::string> earned() const {
    std::set<std::string> ids;
    for (const Trophy& trophy : Trophies::table)
      if (Trophies::earned(trophy, {vars, &dog, &cat, &rat, &turtle}))
        ids.insert(trophy.id);
    return ids;
  }
};

// A continent counts as won by its fourth cup, index 3; the cups before it are left open here, so
// the rule looks at that one alone.
void winContinent(PlayableCreature& creature, std::size_t continent) {
  creature.worldCup.tournament.at(continent).levels.at(3).completed = true;
}

TEST(Trophies, TheTableHoldsTwelveTrophiesByNumber) {
  // The number has to equal the row's index, which is what lets table[8] below stand for trophy
  // number 8.
  for (std::size_t no = 0; no < Trophies::table.size(); ++no)
    EXPECT_EQ(Trophies::table[no].no, static_cast<int>(no));
  EXPECT_EQ(Trophies::table[8].id, "win_europe");
  EXPECT_EQ(Trophies::table[8].nametxt, "Europe Cup");
}

TEST(Trophies, EachTrophyIsEarnedByItsOwnProgress) {
  struct Case {
    const char* rule;
    std::function<void(Progress&)> progress;
    std::set<std::string> earned;
  };
  // Thresholds are tried from both sides, 24 and 25, and the rank trophies add up: rank 25 still
  // earns the one for rank 10. Continents are won by different creatures to show that any of them
  // will do, while the level trophies belong to the dog and the cat.
  const Case cases[] = {
      {"a new game earns none", [](Progress&) {}, {}},
      {"24 PvP wins are not enough", [](Progress& p) { p.vars.multiplayer.wins = 24; }, {}},
      {"25 PvP wins", [](Progress& p) { p.vars.multiplayer.wins = 25; }, {"win_pvp25"}},
      {"a PvP crown", [](Progress& p) { p.vars.multiplayer.cups = 1; }, {"win_pvpx4"}},
      {"rank 24 earns rank 10 only", [](Progress& p) { p.vars.challenges.rankup.rank = 24; }, {"challenges10"}},
      {"rank 25 earns both ranks",
       [](Progress& p) { p.vars.challenges.rankup.rank = 25; },
       {"challenges10", "challenges25"}},
      {"the dog and the cat at level 10",
       [](Progress& p) { p.dog.level = p.cat.level = 10; },
       {"get_lvl10_dog", "get_lvl10_cat"}},
      {"a rat and a turtle at level 10 earn nothing", [](Progress& p) { p.rat.level = p.turtle.level = 10; }, {}},
      {"the fourth europe cup won by the rat", [](Progress& p) { winContinent(p.rat, 0); }, {"win_europe"}},
      {"the third cup of a continent is not enough",
       [](Progress& p) { p.dog.worldCup.tournament.at(1).levels.at(2).completed = true; },
       {}},
      {"each continent by its index",
       [](Progress& p) {
         for (std::size_t continent = 0; continent < 6; ++continent)
           winContinent(p.turtle, continent);
       },
       {"win_europe", "win_africa", "win_asia", "win_samerica", "win_ocean", "win_namerica"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // Built anew for each case, so no progress carries over.
    Progress progress;
    c.progress(progress);
    EXPECT_EQ(progress.earned(), c.earned);
  }
}

TEST(Trophies, AMissingCreatureEarnsNothing) {
  Progress progress;
  // The dog would earn its level trophy and europe if it were passed; with four null pointers the
  // creature rules must answer false instead of reading through them.
  progress.dog.level = 10;
  winContinent(progress.dog, 0);
  for (const Trophy& trophy : Trophies::table)
    EXPECT_FALSE(Trophies::earned(trophy, {progress.vars, nullptr, nullptr, nullptr, nullptr})) << trophy.id;
}

} // namespace

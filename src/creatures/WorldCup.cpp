/*
 * Builds the starting cup tree, continent by continent, with ids that extend their parent's and
 * every cup locked but the first.
 */
#include "creatures/WorldCup.h"

namespace {

const char* const continents[] = {"europe", "africa", "asia", "samerica", "ocean", "namerica"};
constexpr int cupsPerContinent = 4;
constexpr int fightsPerCup = 5;

} // namespace

WorldCup::WorldCup() {
  for (const char* continent : continents) {
    CupTournament& tour = tournament.emplace_back(CupTournament{continent, {}});
    for (int cup = 1; cup <= cupsPerContinent; ++cup) {
      CupLevel& level = tour.levels.emplace_back();
      // "europe" and cup 1 give "europe1", whose third fight is "europe1-3".
      level.id = tour.id + std::to_string(cup);
      for (int fight = 1; fight <= fightsPerCup; ++fight)
        level.enemies.push_back({level.id + "-" + std::to_string(fight), false});
    }
  }
  tournament.front().levels.front().locked = false;
}

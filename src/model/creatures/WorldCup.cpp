/*
 * Builds the starting world-cup campaign from two constant tables and moves it forward as fights
 * are won and cups are replayed. The tables are read once, in step with each other, into a shared
 * starting state, which the constructor copies into each object. The lookups scan those copies and
 * hand out pointers into them, so winTour and replayCup change the stored flags in place. winTour
 * marks one fight per call and, after the final, opens what comes next; replayCup clears the
 * fights of a completed cup so that winTour can mark them again.
 */
#include "model/creatures/WorldCup.h"

#include "model/GameVars.h"

#include <iterator>

namespace {

constexpr int cupsPerContinent = 4;
constexpr int fightsPerCup = 5;

struct Point {
  int x;
  int y;
};

struct ContinentRow {
  const char* id;
  Point point;
  // In every row below the fourth cup lies on the continent's own point.
  Point cups[cupsPerContinent];
};

// clang-format off
const ContinentRow continentRows[] = {
    {"europe",   {941, 226},  {{839, 211},  {1028, 162}, {1011, 296}, {941, 226}}},
    {"africa",   {1059, 487}, {{952, 422},  {1194, 502}, {971, 580},  {1059, 487}}},
    {"asia",     {1513, 327}, {{1611, 234}, {1405, 397}, {1657, 332}, {1513, 327}}},
    {"samerica", {623, 656},  {{486, 574},  {544, 737},  {738, 612},  {623, 656}}},
    {"ocean",    {1673, 593}, {{1543, 547}, {1606, 680}, {1783, 574}, {1673, 593}}},
    {"namerica", {366, 299},  {{256, 256},  {277, 369},  {491, 296},  {366, 299}}},
};
// clang-format on

struct PaidFight {
  int money;
  // Copied into the Reward by position, so the order of the four amounts matters.
  int gems[4];
};

// Fights 1 to 4 of a cup with coins and gems, then the final's coins; the final pays through the chests.
struct RewardRow {
  const char* cup;
  PaidFight fights[4];
  int finalMoney;
};

// clang-format off
const RewardRow rewardRows[] = {
    {"europe1",   {{40, {0, 0, 3, 0}},  {60, {1, 2, 1, 0}},  {70, {3, 1, 0, 0}},  {80, {0, 2, 1, 1}}},  200},
    {"europe2",   {{60, {2, 2, 1, 0}},  {70, {1, 1, 2, 0}},  {80, {1, 2, 1, 0}},  {90, {1, 3, 1, 1}}},  250},
    {"europe3",   {{70, {2, 1, 1, 0}},  {80, {2, 2, 0, 0}},  {90, {1, 2, 1, 0}},  {100, {0, 2, 2, 1}}}, 260},
    {"europe4",   {{75, {1, 1, 1, 0}},  {85, {1, 1, 2, 0}},  {95, {1, 2, 1, 0}},  {105, {2, 1, 1, 1}}}, 300},
    {"africa1",   {{80, {2, 0, 2, 0}},  {90, {1, 1, 1, 0}},  {100, {1, 2, 1, 0}}, {110, {1, 2, 1, 1}}}, 350},
    {"africa2",   {{90, {2, 1, 2, 0}},  {100, {1, 1, 0, 0}}, {110, {1, 2, 1, 0}}, {120, {1, 1, 2, 1}}}, 350},
    {"africa3",   {{100, {1, 1, 1, 0}}, {110, {2, 1, 1, 0}}, {120, {1, 1, 2, 0}}, {130, {2, 2, 1, 1}}}, 350},
    {"africa4",   {{105, {2, 1, 0, 0}}, {115, {0, 2, 2, 0}}, {125, {1, 1, 1, 0}}, {135, {2, 1, 2, 1}}}, 355},
    {"asia1",     {{110, {0, 1, 3, 0}}, {120, {1, 1, 2, 0}}, {130, {2, 2, 1, 0}}, {140, {2, 2, 2, 1}}}, 400},
    {"asia2",     {{110, {1, 1, 2, 0}}, {120, {1, 1, 3, 0}}, {130, {1, 2, 2, 0}}, {140, {2, 1, 1, 1}}}, 400},
    {"asia3",     {{120, {1, 1, 3, 0}}, {130, {1, 2, 3, 0}}, {140, {2, 2, 2, 0}}, {150, {2, 2, 2, 1}}}, 400},
    {"asia4",     {{125, {1, 2, 2, 0}}, {135, {2, 2, 1, 0}}, {145, {2, 1, 2, 0}}, {155, {3, 3, 3, 1}}}, 450},
    {"samerica1", {{140, {2, 1, 2, 0}}, {150, {1, 2, 2, 0}}, {160, {2, 2, 1, 0}}, {170, {1, 2, 2, 1}}}, 500},
    {"samerica2", {{150, {2, 2, 1, 0}}, {160, {1, 2, 2, 0}}, {170, {1, 2, 1, 0}}, {180, {2, 2, 2, 1}}}, 500},
    {"samerica3", {{155, {2, 1, 2, 0}}, {165, {2, 1, 2, 0}}, {175, {1, 3, 2, 0}}, {185, {2, 2, 3, 1}}}, 500},
    {"samerica4", {{160, {1, 2, 3, 0}}, {170, {2, 3, 3, 0}}, {180, {3, 2, 1, 0}}, {190, {3, 3, 3, 1}}}, 550},
    {"ocean1",    {{150, {1, 2, 3, 0}}, {160, {2, 3, 1, 0}}, {170, {3, 2, 1, 0}}, {180, {2, 2, 2, 1}}}, 600},
    {"ocean2",    {{150, {2, 2, 2, 0}}, {160, {2, 2, 2, 0}}, {170, {2, 2, 2, 1}}, {180, {2, 2, 2, 1}}}, 600},
    {"ocean3",    {{150, {2, 2, 2, 0}}, {160, {2, 3, 2, 0}}, {170, {3, 2, 2, 1}}, {180, {2, 2, 3, 1}}}, 600},
    {"ocean4",    {{150, {2, 2, 3, 0}}, {160, {3, 2, 2, 0}}, {170, {2, 2, 3, 1}}, {180, {3, 3, 3, 1}}}, 600},
    {"namerica1", {{160, {2, 2, 2, 0}}, {170, {2, 2, 2, 0}}, {180, {2, 2, 2, 1}}, {190, {2, 2, 2, 1}}}, 600},
    {"namerica2", {{160, {2, 2, 3, 0}}, {170, {3, 2, 2, 0}}, {180, {2, 3, 2, 1}}, {190, {3, 2, 3, 1}}}, 600},
    {"namerica3", {{160, {2, 3, 2, 0}}, {170, {3, 2, 2, 0}}, {180, {2, 2, 3, 1}}, {190, {2, 3, 3, 1}}}, 600},
    {"namerica4", {{160, {2, 2, 2, 0}}, {170, {2, 3, 3, 0}}, {180, {3, 3, 2, 1}}, {190, {3, 3, 3, 1}}}, 600},
};
// clang-format on

static_assert(std::size(rewardRows) == std::size(continentRows) * cupsPerContinent);

// `fight` counts from 0 to 4. The final, 4, has no entry in `row.fights`, so it must be answered
// before the array is indexed. For "europe1", fight 0 gives 40 coins and gems {0, 0, 3, 0}, and
// fight 4 gives 200 coins, no gems and the chest flag.
Reward rewardOf(const RewardRow& row, int fight) {
  if (fight == fightsPerCup - 1)
    return {row.finalMoney, {0, 0, 0, 0}, true};
  const PaidFight& paid = row.fights[fight];
  return {paid.money, {paid.gems[0], paid.gems[1], paid.gems[2], paid.gems[3]}, false};
}

// The starting state of every creature object's campaign, built at the first call of the run; each object
// copies it rather than building its own from the tables.
struct Progress {
  std::vector<ContinentCoord> coords;
  std::vector<CupTournament> tournament;
};

// The static local is built at the first call and returned by reference afterwards, so the table
// walk runs once.
const Progress& startingProgress() {
  static const Progress progress = [] {
    Progress start;
    // This pointer runs on across the continents and is not reset for each one: the second cup of
    // "africa" reads row 1 * 4 + 1 = 5, "africa2". The row's own `cup` name is not compared, so
    // both tables must keep the same order; the assertion above checks only their lengths.
    const RewardRow* rewards = rewardRows;
    start.coords.reserve(std::size(continentRows));
    start.tournament.reserve(std::size(continentRows));
    for (const ContinentRow& continent : continentRows) {
      ContinentCoord& coord =
          start.coords.emplace_back(ContinentCoord{continent.point.x, continent.point.y, continent.id, {}});
      CupTournament& tour = start.tournament.emplace_back(CupTournament{continent.id, {}});
      coord.levels.reserve(cupsPerContinent);
      tour.levels.reserve(cupsPerContinent);
      for (int cup = 0; cup < cupsPerContinent; ++cup, ++rewards) {
        // Ids are made by appending numbers from 1: "asia" gives cups "asia1" to "asia4", and
        // "asia3" gives fights "asia3-1" to "asia3-5".
        const std::string cupId = tour.id + std::to_string(cup + 1);
        coord.levels.push_back({continent.cups[cup].x, continent.cups[cup].y, cupId});
        CupLevel& level = tour.levels.emplace_back();
        level.id = cupId;
        level.enemies.reserve(fightsPerCup);
        for (int fight = 0; fight < fightsPerCup; ++fight)
          level.enemies.push_back({cupId + "-" + std::to_string(fight + 1), false, rewardOf(*rewards, fight)});
      }
    }
    // This opens "europe1" only because Europe is the first row of the table; moving the rows
    // would open another cup.
    start.tournament.front().levels.front().locked = false;
    return start;
  }();
  return progress;
}

} // namespace

// Both vectors are copied, so progress made in one object leaves the shared start and the other
// objects untouched.
WorldCup::WorldCup() : coords(startingProgress().coords), tournament(startingProgress().tournament) {}

// The pointer leads into this object's own vectors and holds only as long as they are neither
// resized nor replaced.
WorldCup::CoordRef WorldCup::getCoordById(const std::string& id) {
  for (ContinentCoord& continent : coords) {
    if (continent.id == id)
      return &continent;
    for (CupCoord& cup : continent.levels)
      if (cup.id == id)
        return &cup;
  }
  return nullptr;
}

// The caller learns the kind of match from the variant: "africa" gives a CupTournament, "africa2"
// a CupLevel, and an unknown id null.
WorldCup::TournamentRef WorldCup::getTournamentById(const std::string& id) {
  for (CupTournament& continent : tournament) {
    if (continent.id == id)
      return &continent;
    for (CupLevel& cup : continent.levels)
      if (cup.id == id)
        return &cup;
  }
  return nullptr;
}

// Only cups have a position: "asia3" gives {2, 2}, while "asia" ends the scan with no value, as an
// unknown id does.
std::optional<WorldCup::IJ> WorldCup::getTournamentIJById(const std::string& id) const {
  for (std::size_t i = 0; i < tournament.size(); ++i) {
    if (tournament[i].id == id)
      return std::nullopt;
    for (std::size_t j = 0; j < tournament[i].levels.size(); ++j)
      if (tournament[i].levels[j].id == id)
        return IJ{static_cast<int>(i), static_cast<int>(j)};
  }
  return std::nullopt;
}

// Narrows the lookup to cups: a continent's id gives null here, just like an unknown one.
CupLevel* WorldCup::cupById(const std::string& id) {
  const TournamentRef found = getTournamentById(id);
  CupLevel* const* cup = std::get_if<CupLevel*>(&found);
  return cup ? *cup : nullptr;
}

void WorldCup::winTour(const std::string& id, TutorialFlags& tutorial, WonEvent& lastWonObj) {
  // This runs before the id is looked up, so the tutorial step moves on even when the id names no
  // cup.
  if (tutorial.map_1 == 0) {
    tutorial.map_1 = -1;
    tutorial.map_2 = 0;
  }
  CupLevel* cup = cupById(id);
  if (!cup)
    return;
  // Finds the first fight not yet won. With fights 1 and 2 won, i stops at 2, the third fight is
  // marked and the news carries index 2. The final leaves the loop by `break` instead, and a cup
  // with all five already won also falls through to the completion below.
  for (int i = 0; i < fightsPerCup; ++i) {
    CupFight& fight = cup->enemies[i];
    if (fight.completed)
      continue;
    fight.completed = true;
    if (i < fightsPerCup - 1) {
      lastWonObj = WonEvent{true, "enemy", i, std::nullopt};
      return;
    }
    break;
  }
  cup->completed = true;
  // Ends a paid replay as well, so the cup can be bought again.
  cup->started = false;
  // Dereferencing is sound because cupById has just found the cup in the same vector, scanned in
  // the same order.
  const IJ at = *getTournamentIJById(id);
  // Winning "europe2" (j = 1) opens "europe3"; winning "europe4" (j = 3) takes the other branch
  // and opens "africa1". After the last cup of the last continent neither branch applies.
  if (at.j < cupsPerContinent - 1) {
    CupLevel& next = tournament[at.i].levels[at.j + 1];
    // After a replay the next cup is already open, so no news is written and `lastWonObj` keeps
    // its value.
    if (next.locked) {
      next.locked = false;
      lastWonObj = WonEvent{true, "level", next.id, std::nullopt};
    }
  } else if (at.i + 1 < static_cast<int>(tournament.size())) {
    CupTournament& nextContinent = tournament[at.i + 1];
    CupLevel& first = nextContinent.levels.front();
    if (first.locked) {
      first.locked = false;
      // The news names the continent, not the cup that was unlocked.
      lastWonObj = WonEvent{true, "stage", nextContinent.id, std::nullopt};
    }
  }
}

bool WorldCup::replayCup(const std::string& id, int& money) {
  // The `started` test refuses a second payment while a replay is under way. Exactly 300 coins are
  // enough and leave 0.
  CupLevel* cup = cupById(id);
  if (!cup || !cup->completed || cup->started || money < replayPrice)
    return false;
  money -= replayPrice;
  // `completed` stays true during the replay; only the fights are cleared, so winTour starts again
  // at the first one.
  cup->started = true;
  for (CupFight& fight : cup->enemies)
    fight.completed = false;
  return true;
}

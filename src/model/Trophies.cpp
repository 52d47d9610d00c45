/*
 * Holds the trophy table and decides whether a trophy has been earned. Trophies::earned switches
 * on the row's rule and compares its amount with a counter, a rank or a creature's level, or takes
 * it as the continent to look up. It stores nothing, so the answer follows from the progress
 * passed in at that moment.
 */
#include "model/Trophies.h"

#include "model/creatures/PlayableCreature.h"

// clang-format off
const std::array<Trophy, 12> Trophies::table = {{
    {589, 232, 0, "win_pvp25", "PvP x 25", "Win 25 PvP fights", TrophyRule::PvpWins, 25},
    {643, 189, 1, "get_lvl10_cat", "Level 10 Cat", "Level up Cat character to 10 level", TrophyRule::CatLevel, 10},
    {497, 200, 2, "get_lvl10_dog", "Level 10 Dog", "Level up Dog character to 10 level", TrophyRule::DogLevel, 10},
    {316, 282, 3, "win_pvpx4", "PvP Champion", "Get PvP Crown by winning 4 PvP in a row", TrophyRule::PvpCrowns, 1},
    {141, 284, 4, "challenges10", "Rank 10", "Get Rank 10 in Challenges mode", TrophyRule::Rank, 10},
    {210, 211, 5, "challenges25", "Rank 25", "Get Rank 25 in Challenges mode", TrophyRule::Rank, 25},
    {340, 41, 6, "win_namerica", "North America Cup", "Win North America Cup", TrophyRule::ContinentWon, 5},
    {550, 102, 7, "win_samerica", "South America Cup", "Win South America Cup", TrophyRule::ContinentWon, 3},
    {161, 109, 8, "win_europe", "Europe Cup", "Win Europe Cup", TrophyRule::ContinentWon, 0},
    {284, 81, 9, "win_asia", "Asia Cup", "Win Asia Cup", TrophyRule::ContinentWon, 2},
    {482, 55, 10, "win_ocean", "Oceania Cup", "Win Oceania Cup", TrophyRule::ContinentWon, 4},
    {224, 70, 11, "win_africa", "Africa Cup", "Win Africa Cup", TrophyRule::ContinentWon, 1},
}};
// clang-format on

namespace {

// A missing creature fails the test. The bound is inclusive: level 10 earns a level 10 trophy.
bool levelAtLeast(const PlayableCreature* creature, int level) {
  return creature && creature->level >= level;
}

// Looks at levels index 3 alone, skips missing creatures and stops at the first win. For the Asia
// Cup row `continent` is 2, so tournament 2 of each creature is checked.
bool continentWon(const TrophyProgress& progress, int continent) {
  for (const PlayableCreature* creature : {progress.dog, progress.cat, progress.rat, progress.turtle})
    if (creature && creature->worldCup.tournament.at(static_cast<std::size_t>(continent)).levels.at(3).completed)
      return true;
  return false;
}

} // namespace

bool Trophies::earned(const Trophy& trophy, const TrophyProgress& progress) {
  const GameVars& vars = progress.vars;
  switch (trophy.rule) {
  case TrophyRule::PvpWins:
    return vars.multiplayer.wins >= trophy.amount;
  case TrophyRule::CatLevel:
    return levelAtLeast(progress.cat, trophy.amount);
  case TrophyRule::DogLevel:
    return levelAtLeast(progress.dog, trophy.amount);
  case TrophyRule::PvpCrowns:
    return vars.multiplayer.cups >= trophy.amount;
  case TrophyRule::Rank:
    return vars.challenges.rankup.rank >= trophy.amount;
  case TrophyRule::ContinentWon:
    return continentWon(progress, trophy.amount);
  }
  // Reached only by a value that is none of the enumerators; without a default case, compilers can
  // warn when a new rule is left out.
  return false;
}

#pragma once

#include "model/GameVars.h"

#include <array>
#include <string>

class PlayableCreature;

// What earns a trophy.
enum class TrophyRule { PvpWins, CatLevel, DogLevel, PvpCrowns, Rank, ContinentWon };

// One trophy of the trophy room: its place, its number, its key, the tooltip's title and text, and what earns it:
// `amount` is the count, level or rank to reach, or the continent's index in the cup table.
struct Trophy {
  double x;
  double y;
  int no;
  std::string id;
  std::string nametxt;
  std::string txt;
  TrophyRule rule;
  int amount;
};

// The progress the trophies are earned from: the record and the four playable creatures, any of which may be
// missing.
struct TrophyProgress {
  const GameVars& vars;
  const PlayableCreature* dog;
  const PlayableCreature* cat;
  const PlayableCreature* rat;
  const PlayableCreature* turtle;
};

class Trophies {
public:
  // The twelve trophies, by number.
  static const std::array<Trophy, 12> table;

  // A continent is won once its fourth cup is won by any of the four creatures, whichever is selected; only the
  // dog and the cat have level trophies.
  static bool earned(const Trophy& trophy, const TrophyProgress& progress);
};

#pragma once

#include "engine/core/Random.h"
#include "model/FightTicket.h"
#include "model/GameVars.h"
#include "model/creatures/ContinentCoord.h"

#include <functional>
#include <string>
#include <vector>

class EnemyCreatures;

// What a fight's result did to the ladder, for the map's animation: a star won (and a new enemy drawn), the third
// star won (and the rank risen), a star lost, or nothing (a loss at no star; no ladder result at all).
enum class LadderOutcome { None, StarWon, Risen, StarLost };

// The rank ladder of the map's challenge mode: the rank fight's ticket, the result the fight left, the rise to
// the next rank on a new continent and the next enemy draw. Every draw comes from the logic stream.
class RankLadder {
public:
  RankLadder(RankupState& rankup, const std::vector<ContinentCoord>& continents, engine::Random& random);

  // The rank fight for a player of `playerLevel`: gems 0..3 of each basic kind and 0..1 special, halved (rounded
  // down) once the player's level reaches ten times the rank; rank x 70 + 0..29 coins; the key from the second
  // star; the enemy made from the ladder's look at rank + 9.
  FightTicket ticket(int playerLevel, const EnemyCreatures& enemies) const;

  // Settles the ladder result of the last fight ("rankup_win", "rankup_lose"; anything else is no ladder result)
  // and saves once when there was a result. The battle has already counted the star; a win at three stars
  // raises the rank at once, so the next save keeps it while the map still animates it.
  LadderOutcome settle(const std::string& result, const std::function<void()>& save);

private:
  // A new enemy of the position's continent, never the one just beaten.
  void drawNextEnemy();
  // The next rank on any other continent's dot or cup, with its enemy and stat factor.
  void raiseRank();
  int whole(int below) const;

  RankupState& rankup_;
  const std::vector<ContinentCoord>& continents_;
  engine::Random& random_;
};

/*
 * Builds the rank fight's ticket from the ladder state and moves that state on after a result.
 * settle picks the step: a win below three stars draws another enemy of the same continent, a win
 * at three raises the rank, and the caller's save runs last. The draws share one random stream, so
 * their number and order decide what a given stream yields.
 */
#include "model/RankLadder.h"

#include "model/creatures/EnemyCreatures.h"

#include <cmath>
#include <utility>

namespace {

// The continent a ladder position (a continent or cup id) lies on: the one whose id shares its first four letters.
const ContinentCoord* continentOf(const std::vector<ContinentCoord>& coords, const std::string& position) {
  // "samerica2" and "samerica" both start with "same", so a cup finds its continent.
  for (const ContinentCoord& continent : coords)
    if (continent.id.compare(0, 4, position, 0, 4) == 0)
      return &continent;
  return nullptr;
}

} // namespace

RankLadder::RankLadder(RankupState& rankup, const std::vector<ContinentCoord>& continents, engine::Random& random)
    : rankup_(rankup), continents_(continents), random_(random) {}

int RankLadder::whole(int below) const {
  return static_cast<int>(std::floor(random_.next() * below));
}

FightTicket RankLadder::ticket(int playerLevel, const EnemyCreatures& enemies) const {
  Reward reward;
  for (std::size_t k = 0; k < 4; ++k) {
    reward.gems[k] = whole(k < 3 ? 4 : 2);
    // The draw comes before the halving, so the level does not change how many numbers are taken.
    // A 3 becomes 1 and a lone special gem becomes 0.
    if (playerLevel >= rankup_.rank * 10)
      reward.gems[k] /= 2;
  }
  reward.money = rankup_.rank * 70 + whole(30);
  reward.key = rankup_.stars >= 2;
  return FightTicket::rankFight(
      rankup_.position, enemies.returnGeneratedCreature(rankup_.enemyLookId, rankup_.rank + 9, rankup_.randomNumber),
      reward);
}

LadderOutcome RankLadder::settle(const std::string& result, const std::function<void()>& save) {
  if (result.empty())
    return LadderOutcome::None;
  LadderOutcome outcome = LadderOutcome::None;
  if (result == "rankup_win" && rankup_.stars >= 3) {
    raiseRank();
    outcome = LadderOutcome::Risen;
  } else if (result == "rankup_win") {
    drawNextEnemy();
    outcome = LadderOutcome::StarWon;
  } else if (result == "rankup_lose" && rankup_.stars >= 1) {
    // The star count stays as the battle set it; only the outcome is reported.
    outcome = LadderOutcome::StarLost;
  } else if (result == "rankup_lose") {
    // A loss at no star leaves -1; the ladder never shows fewer than none.
    rankup_.stars = 0;
  }
  save();
  return outcome;
}

void RankLadder::drawNextEnemy() {
  std::vector<std::string> enemies;
  if (const ContinentCoord* continent = continentOf(continents_, rankup_.position))
    for (int cup = 1; cup <= 3; ++cup)
      for (int fight = 1; fight <= 4; ++fight)
        if (std::string id = continent->id + std::to_string(cup) + "-" + std::to_string(fight);
            id != rankup_.enemyLookId)
          enemies.push_back(std::move(id));
  // Twelve fights less the current one leave eleven to draw from. A position on no known continent
  // leaves the list empty and the enemy as it was.
  if (!enemies.empty())
    rankup_.enemyLookId = enemies.at(static_cast<std::size_t>(whole(static_cast<int>(enemies.size()))));
}

void RankLadder::raiseRank() {
  const ContinentCoord* old = continentOf(continents_, rankup_.position);
  std::vector<std::pair<std::string, const ContinentCoord*>> candidates;
  for (const ContinentCoord& continent : continents_) {
    if (&continent == old)
      continue;
    // The dot and each cup are separate entries, so a continent with three cups has four chances.
    candidates.emplace_back(continent.id, &continent);
    for (const CupCoord& cup : continent.levels)
      candidates.emplace_back(cup.id, &continent);
  }
  rankup_.stars = 0;
  rankup_.rank += 1;
  const auto& [position, continent] =
      candidates.at(static_cast<std::size_t>(whole(static_cast<int>(candidates.size()))));
  rankup_.position = position;
  // The fight's number is drawn before the cup's, as the game has always drawn them.
  const int fight = whole(5) + 1;
  const int cup = whole(4) + 1;
  rankup_.enemyLookId = continent->id + std::to_string(cup) + "-" + std::to_string(fight);
  // Gives 0 to 0.999 in steps of a thousandth.
  rankup_.randomNumber = whole(1000) / 1000.0;
}

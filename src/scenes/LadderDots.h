#pragma once

#include "model/RankLadder.h"

#include <memory>
#include <string>

namespace zembra {
class Movie;
}

namespace scenes {

class MapScene;

// The map's challenge mode: the rank ladder's dot (the next enemy's portrait, its rank, stars and fight button)
// and the SECRET LAB dot that leads to the mod challenge.
class LadderDots {
public:
  // Builds both dots, hidden, into the map.
  explicit LadderDots(MapScene& map);

  // The last rank fight's result settled on the ladder (saved at once) and animated on its dot.
  void settleLastFight();

  std::shared_ptr<zembra::Movie> _challengeDot;
  std::shared_ptr<zembra::Movie> _challengeDotMod;

private:
  // A "rankup_btn" dot whose slot holds {challenge}.
  std::shared_ptr<zembra::Movie> makeChallengeDot(const std::string& name, const std::string& challenge);
  void onChallengeRankupDotButtonTriggered(zembra::Movie& dot);
  // The ladder's rules over the record's ladder, the campaign's continents and the logic stream.
  RankLadder ladder() const;
  // The rank-up dot's place, portrait, frame, stars and number from the ladder's state.
  void lookOfRankupDot();
  void changePictureTo(zembra::Movie& pic, const std::string& frame);
  void popStar(int number);
  // Animates a settled result on the rank-up dot: "star+", "star-", "next" (the third star) or "nextRank".
  void unlockNextRankDot(const std::string& how);

  MapScene& map_;
};

} // namespace scenes

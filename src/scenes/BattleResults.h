#pragma once

#include "battle/FightResults.h"
#include "battle/RewardChests.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class ClockScope;
class DisplayObject;
class Sprite;
} // namespace engine
namespace zembra {
class Movie;
}
class BattleEngine;
class BattleHost;

namespace scenes {

class BattleSceneView;

// The results screen of a fight: the booking of its result, the reward row and the experience bar, the ways
// out, and the reward chests with the open-more offer. It builds on the panel the view shows at the fight's end.
class BattleResults {
public:
  BattleResults(engine::Sprite& scene, engine::ClockScope& clock, BattleSceneView& view, BattleHost& host,
                const BattleEngine& engine, FightTicket ticket, ResultsContext context, int savedStreak);
  ~BattleResults();

  // Books the fight's result, once.
  void book(bool win);
  // The results' contents: experience, coins, progress, and the buttons that lead on.
  void fill();
  // The ads front's report of the open-more video; false when no offer waits for it.
  bool rewardComplete(const std::string& result);

  const RewardChests& chests() const { return *_chests; }

private:
  void armLeaving(const char* button, const std::string& way, const char* caption, const char* colour);
  void showRewardRow(const Booking& booking);
  void showExpBar(const Booking& booking);
  void onGetRewardButtonTriggered();
  void onSlectRewardButtonTriggered(int no);
  void showGrant(zembra::Movie& chest, const ChestGrant& grant);
  // A press on a reward icon shows its title and description over it; the release hides them.
  void onShowInfoTriggered(const engine::DisplayObject& chest, engine::DisplayObject& icon, const std::string& name,
                           const std::string& desc, double xOffset);
  void showLabBtn();

  engine::Sprite& _scene;
  engine::ClockScope& _clock;
  BattleSceneView& _view;
  BattleHost& _host;
  const BattleEngine& _engine;
  const bool _tutorial;
  std::unique_ptr<FightResults> _results;
  std::unique_ptr<RewardChests> _chests;
  std::shared_ptr<engine::Sprite> _rewardRow;
  std::shared_ptr<engine::Sprite> _expSprite;
  std::vector<std::shared_ptr<zembra::Movie>> _chestMovies;
  bool _openMorePending = false;
  // TO LAB, which the chests raise above themselves.
  engine::DisplayObject* _toLab = nullptr;
};

} // namespace scenes

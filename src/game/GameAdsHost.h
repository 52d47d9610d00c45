#pragma once

#include "online/AdsHost.h"

class Game;

// The game as the ads front sees it: the continuations reach the scene shown, the reports reach the battle.
class GameAdsHost : public AdsHost {
public:
  explicit GameAdsHost(Game& game) : game_(game) {}

  std::string shownScene() const override;
  void startTheGame() override;
  void continueSetupMap() override;
  void continueSetupCreature() override;
  void rewardComplete(const std::string& result) override;
  void handleSounds(bool mute) override;
  void updateSounds() override;
  void hideLoading() override;
  void showError(const std::string& text) override;
  void save() override;
  GameVars& gameVars() override;
  engine::Sprite& root() override;
  engine::AssetManager& assets() override;
  double margin() const override;

private:
  Game& game_;
};

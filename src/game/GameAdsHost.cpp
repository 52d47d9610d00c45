#include "game/GameAdsHost.h"

#include "game/Game.h"
#include "game/Main.h"
#include "scenes/BattleScene.h"
#include "scenes/MapScene.h"
#include "scenes/WindowsModScene.h"
#include "scenes/WindowsScene.h"
#include "sound/SoundManager.h"
#include "ui/Ui.h"

std::string GameAdsHost::shownScene() const {
  return game_.mCurrentScene ? game_.currentShowingScene : std::string();
}

void GameAdsHost::startTheGame() {
  if (auto* battle = dynamic_cast<scenes::BattleScene*>(game_.mCurrentScene.get()))
    battle->startTheGame();
}

void GameAdsHost::continueSetupMap() {
  if (auto* map = dynamic_cast<scenes::MapScene*>(game_.mCurrentScene.get()))
    map->continueSetupMap();
}

void GameAdsHost::continueSetupCreature() {
  if (auto* lab = dynamic_cast<scenes::WindowsScene*>(game_.mCurrentScene.get()))
    lab->continueSetupCreature();
  else if (auto* mod = dynamic_cast<scenes::WindowsModScene*>(game_.mCurrentScene.get()))
    mod->continueSetupCreature();
}

void GameAdsHost::rewardComplete(const std::string& result) {
  if (auto* battle = dynamic_cast<scenes::BattleScene*>(game_.mCurrentScene.get()))
    battle->rewardComplete(result);
}

void GameAdsHost::handleSounds(bool mute) {
  if (Game::soundManager)
    Game::soundManager->handleSounds(mute);
}

void GameAdsHost::updateSounds() {
  if (Game::soundManager)
    Game::soundManager->updateSounds();
}

void GameAdsHost::hideLoading() {
  game_.showLoading(1);
}

void GameAdsHost::showError(const std::string& text) {
  if (game_._ui)
    game_._ui->showYesNo(true, text, "error", true);
}

void GameAdsHost::save() {
  game_.writeSO();
}

GameVars& GameAdsHost::gameVars() {
  return game_.gameVars;
}

engine::Sprite& GameAdsHost::root() {
  return game_;
}

engine::AssetManager& GameAdsHost::assets() {
  return *Game::assets;
}

double GameAdsHost::margin() const {
  return Main::margin();
}

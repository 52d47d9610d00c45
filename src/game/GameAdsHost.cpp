/*
 * Forwards the ads front's requests to the running game, one short call each. The scene, the sound
 * front and the overlay may be absent when a request arrives, so those forwards test for them and
 * do nothing without them.
 */
#include "game/GameAdsHost.h"

#include "game/Game.h"
#include "game/Main.h"
#include "scenes/Scene.h"
#include "sound/SoundManager.h"
#include "ui/Ui.h"

std::string GameAdsHost::shownScene() const {
  // The name can outlast its scene during a switch, so without a scene object the answer is empty.
  return game_.mCurrentScene ? game_.currentShowingScene : std::string();
}

void GameAdsHost::startTheGame() {
  if (game_.mCurrentScene)
    game_.mCurrentScene->startTheGame();
}

void GameAdsHost::continueSetupMap() {
  if (game_.mCurrentScene)
    game_.mCurrentScene->continueSetupMap();
}

void GameAdsHost::continueSetupCreature() {
  if (game_.mCurrentScene)
    game_.mCurrentScene->continueSetupCreature();
}

void GameAdsHost::rewardComplete(const std::string& result) {
  if (game_.mCurrentScene)
    game_.mCurrentScene->rewardComplete(result);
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
  // Writes everything, dated now, unless Game::saveAllowed holds saves back.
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

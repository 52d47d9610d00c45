/*
 * Answers the match flow's questions about the running game and passes its requests on to the
 * overlay, if there is one. where() combines the scene object, its name and the ticket, and
 * battle() builds on that answer. openBattle stores the ticket before it queues the switch, so
 * where() can report the switch while no scene is up.
 */
#include "game/GamePvpHost.h"

#include "engine/core/MainLoop.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Platform.h"
#include "game/Game.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/PlayableCreature.h"
#include "scenes/BattleScene.h"
#include "scenes/Scene.h"
#include "ui/Ui.h"

namespace {

// The cast is unchecked: selectedChar has to be the id of a playable creature.
const PlayableCreature& selectedCreature(const Game& game) {
  return static_cast<const PlayableCreature&>(*CreaturesManager::inst->getInst(game.selectedChar));
}

} // namespace

GamePvpHost::GamePvpHost(Game& game) : game_(game) {}

// The overlay comes with the creature registry; a link that reports before it has nothing to show.

PvpMatchHost::Where GamePvpHost::where() const {
  // Between two scenes only the ticket tells a PvP battle being opened from any other gap.
  if (!game_.mCurrentScene)
    return game_.selectedTournament && game_.selectedTournament->pvp ? Where::Switching : Where::Elsewhere;
  if (game_.currentShowingScene == "scenes::BattleScene")
    return Where::Battle;
  if (game_.currentShowingScene == "scenes::MapScene")
    return Where::Map;
  return Where::Elsewhere;
}

PvpBattle* GamePvpHost::battle() {
  // Null unless the scene's name and its type both say that a battle is up.
  auto* scene = where() == Where::Battle ? dynamic_cast<scenes::BattleScene*>(game_.mCurrentScene.get()) : nullptr;
  return scene ? scene->pvp() : nullptr;
}

std::int32_t GamePvpHost::ownLevel() const {
  return selectedCreature(game_).level;
}

PvpProfile GamePvpHost::ownProfile(int arena) const {
  // The peer fights what the battle will fight with: the creature's own stats, computed now.
  auto& creature = static_cast<PlayableCreature&>(*CreaturesManager::inst->getInst(game_.selectedChar));
  // Updates the registry's shared instance although this method is const, and has to run before
  // PvpProfile::of takes the creature.
  creature.calculateStats();
  const bool ios = engine::Engine::current()->services().platform.platformName() == "ios";
  return PvpProfile::of(creature, game_.gameVars.multiplayer.nickname, arena, ios);
}

void GamePvpHost::updatePvpText(const std::string& key, bool showIfNotUpdated, const std::string& moreText) {
  if (game_._ui)
    game_._ui->updatePvpText(key, showIfNotUpdated, moreText);
}

void GamePvpHost::resetPvpTextUpdated() {
  if (game_._ui)
    game_._ui->_pvpSearchTextUpdated = false;
}

void GamePvpHost::cancelSearchPvp() {
  if (game_._ui)
    game_._ui->cancelSearchPvp();
}

void GamePvpHost::hidePvp() {
  if (game_._ui)
    game_._ui->showPvp(false);
}

void GamePvpHost::showReconnecting(bool show) {
  if (game_._ui)
    game_._ui->showReconnecting(show);
}

void GamePvpHost::showConnectionError() {
  if (game_._ui)
    game_._ui->showYesNo(true, "Connection error!", "connection_error", true);
}

void GamePvpHost::openBattle(const FightTicket& ticket) {
  game_.selectedTournament = ticket;
  // Posted, not called here, because closeScene disposes the current scene. It takes the short
  // scene name, unlike the full one where() compares.
  engine::MainLoop::current().post(clock_.guard([this] { game_.closeScene("BattleScene"); }));
}

void GamePvpHost::later(double seconds, std::function<void()> call) {
  clock_.delayCall(std::move(call), seconds);
}

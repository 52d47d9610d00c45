// Game's save record and energy clock: the glue between the game's objects and SaveRecord / EnergyClock.
#include "engine/core/MainLoop.h"
#include "engine/core/Trace.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Platform.h"
#include "game/Game.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/PlayableCreature.h"
#include "scenes/Scene.h"
#include "ui/Ui.h"

#include <stdexcept>

void Game::writeSO(bool onlyTime, double timeFromLast) {
  const double now = engine::MainLoop::current().timeMs();
  if (!onlyTime) {
    writeFullSave(now);
    return;
  }
  if (!saveAllowed())
    return;
  try {
    _saveRecord.writeStamp(now - timeFromLast * 1000);
  } catch (const std::exception& error) {
    saveFailed(error);
  }
}

void Game::saveOnLeaving() {
  writeFullSave(gameVars.lastLocalTime);
}

void Game::writeFullSave(double stampMs) {
  if (!saveAllowed())
    return;
  SaveState state = saveState();
  try {
    _saveRecord.writeFull(state, stampMs);
  } catch (const std::exception& error) {
    saveFailed(error);
  }
}

bool Game::saveAllowed() const {
  if (!_saveRecord.bound()) {
    engine::trace("= save skipped: the record has not been read yet");
    return false;
  }
  if (_nosaveOpen) {
    engine::trace("= save held: the record that could not be read waits for the player's answer");
    return false;
  }
  return true;
}

void Game::saveFailed(const std::exception& error) {
  engine::trace(std::string("= so not saved: ") + error.what());
  // Once per run: a full disk or a read-only folder fails every save, and the game goes on.
  if (_saveFailureTold || !_ui)
    return;
  _saveFailureTold = true;
  _ui->showYesNo(true, "saveFailed", "error");
}

void Game::readSaveRecord() {
  try {
    loadSO(engine::Engine::current()->services().platform.storage());
  } catch (const std::exception& error) {
    engine::trace(error.what());
    // Nothing replaces the unreadable record before the player has seen the dialog about it.
    _nosaveOpen = true;
    _ui->showYesNo(true, "nosave", "error");
    _ui->onYesNoClosed = [this] { _nosaveOpen = false; };
  }
}

void Game::loadSO(engine::Storage& store, bool doTimer) {
  SaveState state = saveState();
  if (_saveRecord.load(store, state) != SaveRecord::Outcome::Restored)
    writeSO();
  if (doTimer)
    _energyClock.createTimer([this] { timerHandler(); });
  enableTimer(true);
}

void Game::enableTimer(bool startTimer, bool justAddMissedEnergy) {
  _energyClock.enable(startTimer, justAddMissedEnergy);
}

void Game::timerHandler() {
  _energyClock.tick();
}

SaveState Game::saveState() {
  std::vector<SavedCreatureRow> creatures;
  for (CreatureEntry& entry : CreaturesManager::inst->creaturesList)
    creatures.push_back({entry.name, entry.available ? &*entry.available : nullptr,
                         dynamic_cast<PlayableCreature*>(entry.inst.get()), entry.playable});
  return {gameVars, selectedChar, std::move(creatures), shopItems, [this] { loadLang(); }};
}

EnergyClock::Hooks Game::energyClockHooks() {
  return {[this] { writeSO(); }, [this](double seconds) { writeSO(true, seconds); },
          [this](double seconds) { showEnergy(seconds); }};
}

void Game::showEnergy(double seconds) {
  // The mod lab's bar counts down like the others'.
  if (currentShowingScene != "scenes::MapScene" && currentShowingScene != "scenes::WindowsScene" &&
      currentShowingScene != "scenes::WindowsModScene")
    return;
  // While the scene's archive loads there is no scene to show it on.
  if (!mCurrentScene)
    throw std::runtime_error("no scene to show the energy on");
  mCurrentScene->updateEnegry(static_cast<int>(seconds));
}

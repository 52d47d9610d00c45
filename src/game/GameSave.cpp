// Game's save record and energy clock: the glue between the game's objects and SaveRecord / EnergyClock.
#include "creatures/CreaturesManager.h"
#include "creatures/PlayableCreature.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Trace.h"
#include "game/Game.h"

#include <stdexcept>

void Game::writeSO(bool onlyTime, double timeFromLast) {
  const double now = engine::MainLoop::current().timeMs();
  if (!onlyTime) {
    writeFullSave(now);
    return;
  }
  if (saveRecordRead())
    _saveRecord.writeStamp(now - timeFromLast * 1000);
}

void Game::saveOnLeaving() {
  writeFullSave(gameVars.lastLocalTime);
}

void Game::writeFullSave(double stampMs) {
  if (!saveRecordRead())
    return;
  SaveState state = saveState();
  _saveRecord.writeFull(state, stampMs);
}

bool Game::saveRecordRead() const {
  if (_saveRecord.bound())
    return true;
  engine::trace("= save skipped: the record has not been read yet");
  return false;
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
    if (entry.playable)
      creatures.push_back({entry.name, entry.available.value(), dynamic_cast<PlayableCreature&>(*entry.inst)});
  const auto count = [&](const char* id) { return &shopItems.at(id).num; };
  return {gameVars,
          selectedChar,
          std::move(creatures),
          {count("def_buff"), count("heal"), count("cure"), count("curse"), count("bers_buff"), count("spike_buff"),
           count("random_skills"), &shopItems.at("slot").level, &shopItems.at("energy").level,
           &shopItems.at("stimpack").duration, count("battery")},
          [this] { loadLang(); }};
}

EnergyClock::Hooks Game::energyClockHooks() {
  return {[this] { writeSO(); }, [this](double seconds) { writeSO(true, seconds); },
          [this](double seconds) { showEnergy(seconds); }};
}

void Game::showEnergy(double seconds) {
  if (currentShowingScene != "scenes::MapScene" && currentShowingScene != "scenes::WindowsScene")
    return;
  // While the scene's archive loads there is no scene to show it on. The placeholder scenes have no top bar
  // yet, so a shown scene takes nothing.
  if (!mCurrentScene)
    throw std::runtime_error("no scene to show the energy on");
}

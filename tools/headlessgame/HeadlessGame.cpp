/*
 * Boots the game on a driver and steps it frame by frame until a condition holds. Booting fills
 * the storage, constructs Main on the private folder and waits for the title screen. The state
 * checks read the current scene through the global Game::inst, so they need a booted game. Saved
 * data is read from what storage has flushed.
 */
#include "HeadlessGame.h"

#include "engine/display/DisplayObjectContainer.h"
#include "game/Game.h"
#include "game/Main.h"
#include "model/Base64.h"
#include "model/SaveRecord.h"
#include "scenes/MapScene.h"
#include "scenes/WindowsScene.h"
#include "ui/Ui.h"

#include <stdexcept>

HeadlessGame::HeadlessGame(engine::DriverOptions options) : driver(std::move(options)) {}

HeadlessGame::~HeadlessGame() {
  // Main goes first, while the driver and folder it was built on still exist.
  main_.reset();
}

void HeadlessGame::boot(const engine::MemoryStorage::Entries& saved) {
  // The entries are stored before Main is constructed, so the game finds them from its start.
  for (const auto& [key, value] : saved)
    driver.platform().storage().set(SaveRecord::slot, key, value);
  main_ = std::make_unique<Main>(driver.services(), folder_.path());
  if (!runUntil([] { return Game::inst && Game::inst->currentShowingScene == "mainMenu"; }, 10))
    throw std::runtime_error("the title screen was not shown within 10 s");
}

Game& HeadlessGame::game() const {
  return *Game::inst;
}

bool HeadlessGame::shown(std::string_view path) const {
  const auto found = driver.tryFind(path);
  if (!found)
    return false;
  for (const engine::DisplayObject* object = found.get(); object; object = object->parent())
    if (!object->visible())
      return false;
  return true;
}

bool HeadlessGame::labReady() const {
  const auto* lab = dynamic_cast<scenes::WindowsScene*>(game().mCurrentScene.get());
  return lab && lab->_player && !driver.tryFind("loading");
}

bool HeadlessGame::mapReady() const {
  const auto* map = dynamic_cast<scenes::MapScene*>(game().mCurrentScene.get());
  return map && map->map_mc && !driver.tryFind("loading");
}

bool HeadlessGame::runUntil(const std::function<bool()>& done, double seconds, double step) {
  // The condition is tested before each frame, so one that already holds costs no frame. With 3
  // seconds and a step of 0.5, at most 7 frames run.
  for (int i = static_cast<int>(seconds / step) + 1; i > 0 && !done(); --i)
    driver.frame(step);
  return done();
}

void HeadlessGame::clearOverlays() {
  // The window shown last lies on top, so it is closed first.
  const auto depth = [&](const char* path) {
    const auto window = driver.tryFind(path);
    // Only a direct child of the game has a depth here; -1 stands for a window that is absent or
    // elsewhere.
    return window && window->parent() == &game() ? game().getChildIndex(window.get()) : -1;
  };
  for (int window = 0; window < 4; ++window) {
    const int daily = shown("dailyReward_sp") ? depth("dailyReward_sp") : -1;
    const int question = shown("yes_no_mc") && game()._ui->_yesFunction == "rate1" ? depth("yes_no_mc") : -1;
    if (daily < 0 && question < 0)
      break;
    // With the bonus at depth 5 and the question at 7, the question is answered first and the next
    // pass takes the bonus.
    if (daily > question) {
      if (!runUntil([&] { return shown("dailyReward_sp/mc/collect_bt"); }, 3))
        throw std::runtime_error("the daily bonus did not credit its day within 3 s");
      driver.tap("dailyReward_sp/mc/collect_bt");
    } else {
      driver.tap("yes_no_mc/mc/no");
    }
    driver.frame();
  }
  if (driver.tryFind("tutorial_tip_mc"))
    game()._ui->showTutorialTip(false);
}

engine::MemoryStorage::Entries HeadlessGame::savedSlot() {
  return driver.platform().storage().flushed(SaveRecord::slot);
}

nlohmann::json HeadlessGame::record() {
  return nlohmann::json::parse(Base64::decode(savedSlot().at(SaveRecord::mainEntry)));
}

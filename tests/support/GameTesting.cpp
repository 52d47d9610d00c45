#include "GameTesting.h"

#include "engine/testing/Driver.h"
#include "game/Game.h"

#include <cstdlib>
#include <stdexcept>

namespace fs = std::filesystem;

void runUntilTitle(engine::Driver& driver) {
  if (!framesUntil(
          driver, [] { return Game::inst && Game::inst->currentShowingScene == "mainMenu"; }, "the title screen"))
    throw std::runtime_error("the title screen was not shown within 10 s");
}

testing::AssertionResult framesUntil(engine::Driver& driver, const std::function<bool()>& done, const char* what) {
  return stepUntil(
      done, [&] { driver.frame(); }, what);
}

fs::path screenshotPath(const std::string& name) {
  const fs::path folder = fs::path(std::getenv("KORVAXA_ASSETS")).parent_path() / "screenshots";
  fs::create_directories(folder);
  return folder / (name + ".png");
}

#include "GameTesting.h"

#include "engine/testing/Driver.h"
#include "game/Game.h"

#include <stdexcept>

void runUntilTitle(engine::Driver& driver) {
  if (!framesUntil(
          driver, [] { return Game::inst && Game::inst->currentShowingScene == "mainMenu"; }, "the title screen"))
    throw std::runtime_error("the title screen was not shown within 10 s");
}

testing::AssertionResult framesUntil(engine::Driver& driver, const std::function<bool()>& done, const char* what) {
  return stepUntil(
      done, [&] { driver.frame(); }, what);
}

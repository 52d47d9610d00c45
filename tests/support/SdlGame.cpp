/*
 * Runs the game on SDL's platform and window, and turns a click on a named object into mouse
 * events on SDL's queue.
 */
#include "SdlGame.h"

#include "engine/display/Stage.h"
#include "engine/testing/SdlEvents.h"

#include <cmath>

using namespace engine::synthetic;

SdlGame::SdlGame(int width, int height)
    : platform(driver.loop(), "Korvaxa", "Korvaxa2", folder.path() / "save"), window("game", width, height) {}

SdlGame::~SdlGame() {
  // The game goes first, while the platform, window and driver that it was built on still exist.
  main.reset();
}

void SdlGame::boot() {
  // The queue belongs to the whole process, so events left from before would otherwise reach this
  // game.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  platform.useWindowSize({window.pixelWidth(), window.pixelHeight()});
  main = std::make_unique<Main>(engine::Services{driver.loop(), platform, driver.audio()}, folder.path());
  runUntilTitle(driver);
}

void SdlGame::step() {
  // Polling comes before the frame, so events pushed just now are seen in it.
  window.poll(driver.engine());
  driver.frame();
}

void SdlGame::click(std::string_view path) {
  const engine::Point centre = driver.centreOf(*driver.find(path));
  const engine::Stage& stage = driver.stage();
  // Stage points become window pixels: 300 on a stage 1000 wide is 150 in a window of 500.
  const int x = static_cast<int>(std::lround(centre.x * window.pixelWidth() / stage.stageWidth()));
  const int y = static_cast<int>(std::lround(centre.y * window.pixelHeight() / stage.stageHeight()));
  pushMouseMotion(x, y);
  step();
  pushMouseButton(SDL_MOUSEBUTTONDOWN, x, y);
  step();
  step();
  pushMouseButton(SDL_MOUSEBUTTONUP, x, y);
  step();
  step();
}

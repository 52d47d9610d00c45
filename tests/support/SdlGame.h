#pragma once

#include "GameTesting.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/platform/SdlWindow.h"
#include "engine/testing/Driver.h"
#include "game/Main.h"

#include <memory>
#include <string_view>

// The real game played through the desktop's own input path: it runs on the SDL platform with an SDL window
// (SDL's dummy video driver), and every click and key is an event on SDL's queue, taken by the window and the
// platform in the frame loop as in the desktop game.
struct SdlGame {
  SdlGame(int width, int height);
  ~SdlGame();
  SdlGame(const SdlGame&) = delete;
  SdlGame& operator=(const SdlGame&) = delete;

  // Makes the entry object and runs frames until the title screen is shown.
  void boot();
  // One frame of the desktop game's loop.
  void step();
  // The mouse moves over the object's centre, presses and lets go, a few frames apart, as a player clicks.
  void click(std::string_view path);

  engine::Driver driver;
  AppFolder folder;
  engine::SdlPlatform platform;
  engine::SdlWindow window;
  std::unique_ptr<Main> main;
};

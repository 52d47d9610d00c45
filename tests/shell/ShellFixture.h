#pragma once

#include "GameTesting.h"
#include "engine/testing/Driver.h"
#include "game/Game.h"
#include "game/Main.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// The real game on the headless driver and a private application folder.
struct Shell {
  explicit Shell(engine::DriverOptions options = {});

  // Makes the entry object, which sizes the stage and shows the loading picture; no frame has run yet.
  void enter();
  // Runs frames until the title screen is shown (at most 10 s of virtual time).
  void bootToTitle();
  Game& game() const { return *Game::inst; }
  bool traced(std::string_view fragment) const;
  int traceCount(std::string_view fragment) const;

  engine::Driver driver;
  AppFolder folder;
  std::unique_ptr<Main> main;
};

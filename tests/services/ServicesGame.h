#pragma once

#include "Scenario.h"

#include <functional>
#include <string>

// The real game on the headless driver, its services scripted before start-up: `beforeStart` runs once the root
// object exists, before the ads front is made; `afterRecordRead` once the save record has been read, before
// the title shows.
struct ServicesGame {
  struct Script {
    std::function<void(Game&, engine::HeadlessPlatform&)> beforeStart;
    std::function<void(Game&)> afterRecordRead;
  };
  explicit ServicesGame(const Script& script = {}, engine::DriverOptions options = {});
  // Leaves the scene shown, as a player going back to the title would, so that it is disposed.
  ~ServicesGame();

  Game& game() const { return shell.game(); }
  engine::HeadlessPlatform& platform() { return shell.driver.platform(); }
  // Shows the scene and runs frames until it is the current one.
  void show(const std::string& scene);

  Scenario shell;
};

// A feed of three house ads, the middle one the game's own, as the web server would send it.
std::string threeAdFeed(const std::string& pictureBase);
// The bytes of a picture of the generated assets.
std::vector<std::uint8_t> pictureBytes();

#pragma once

#include "GameTesting.h"
#include "engine/testing/Driver.h"
#include "game/Game.h"
#include "game/Main.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

class PlayableCreature;
namespace scenes {
class MapScene;
}
namespace zembra {
class Movie;
}

// The real game booted to its title on the headless driver, from which a test sets the progress it needs and
// opens the world map.
struct MapGame {
  MapGame();
  ~MapGame();

  Game& game() const { return *Game::inst; }
  PlayableCreature& creature() const;
  // Shows the map and runs frames until its set-up has run (the first view is still to come).
  scenes::MapScene& openMap();
  scenes::MapScene* map() const;
  zembra::Movie& dot(const std::string& name) const;
  zembra::Movie& row(int index) const;
  // The decoded main entry of the save slot, or null when nothing was saved.
  nlohmann::json savedRecord();
  int played(const std::string& sound) const;
  // Trace lines that hold the fragment.
  int traced(const std::string& fragment) const;
  // Writes <build>/screenshots/<name>.png.
  void screenshot(const std::string& name);

  engine::Driver driver;
  AppFolder folder;
  std::unique_ptr<Main> main;
};

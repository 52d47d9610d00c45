#pragma once

#include "Scenario.h"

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
struct MapGame : Scenario {
  MapGame();

  PlayableCreature& creature() const;
  // Shows the map and runs frames until its set-up has run (the first view is still to come).
  scenes::MapScene& openMap();
  scenes::MapScene* map() const;
  zembra::Movie& dot(const std::string& name) const;
  zembra::Movie& row(int index) const;
  // Writes <build>/screenshots/<name>.png, a picture with something drawn on it.
  void screenshot(const std::string& name);
};

#pragma once

#include "engine/display/Sprite.h"

#include <memory>

namespace engine {
class TextField;
}

// The top bar of the map, the lab and the mod lab: the energy bar with its text, the coins and the four gem
// counters, read from the record at every refresh. Touching the energy part opens the shop at the battery.
class Up : public engine::Sprite {
public:
  // The bar's art ("main_menu_up" of the scene's library), set by the owning scene before setupUp; it holds the
  // energy fill at "bars/energy/bar".
  std::shared_ptr<engine::Sprite> up_mc;

  // The bar named "up" over the scene's art, set up and filled from the record.
  static std::shared_ptr<Up> over(std::shared_ptr<engine::Sprite> art);

  void setupUp();
  void updateUp();
  // `no`: the seconds to the next energy point, shown while energy is below its maximum; -1 for none.
  void updateEnegry(int no = -1);
  void gotoBatteryButtonTriggered();

private:
  engine::TextField& field(const std::string& name) const;
};

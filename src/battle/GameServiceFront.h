#pragma once

#include <string>

// The platform game service as the fight's results reach it: an achievement asked for by its event key
// ("win_europe", "get_lvl10_dog", "win_pvp25" ...). Keys the service does not map do nothing there.
class GameServiceFront {
public:
  virtual ~GameServiceFront() = default;

  virtual void getAchivement(const std::string& what) = 0;
};

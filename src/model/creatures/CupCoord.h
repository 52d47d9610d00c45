#pragma once

#include <string>

// Where the world map draws a cup's dot, in units of the map picture from its top-left corner.
struct CupCoord {
  int x = 0;
  int y = 0;
  std::string id;
};

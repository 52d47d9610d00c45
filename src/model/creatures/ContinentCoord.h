#pragma once

#include "model/creatures/CupCoord.h"

#include <string>
#include <vector>

// Where the world map draws a continent's dot, with its four cups' points in order. The fourth cup sits on the
// continent's own point but is a record of its own.
struct ContinentCoord {
  int x = 0;
  int y = 0;
  std::string id;
  std::vector<CupCoord> levels;
};

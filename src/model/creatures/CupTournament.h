#pragma once

#include "model/creatures/CupLevel.h"

#include <string>
#include <vector>

// One continent with its four cups in order.
struct CupTournament {
  std::string id;
  std::vector<CupLevel> levels;
};

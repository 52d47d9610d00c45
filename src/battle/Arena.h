#pragma once

#include "engine/core/Random.h"

#include <string>

// A fight's arena: its number, its picture's name in the asset store ("assets/arenas/" + map + ".jpg") and
// its background particle system.
struct Arena {
  int number;
  const char* map;
  const char* partical;
};

// The arena of a fight: the tutorial's own; in PvP the one both peers' rolls (0 to 8 each) name; otherwise a
// uniform draw from the pool of the first continent the ticket's tournament names, or from all 17.
const Arena& chooseArena(bool tutorial, bool pvp, int selectedArena, int opponentArena, const std::string& tournament,
                         engine::Random& random);

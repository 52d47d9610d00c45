#pragma once

#include "model/creatures/CreatureStats.h"
#include "model/creatures/PlayableCreature.h"

#include <vector>

// The mod challenge's player stats, one rule for the mod lab and the mod fight: fixed base values plus, for each
// chosen gene (a position in the base animal's gene table), its passive values at the weights of a passive or
// an active gene. Positions outside the table add nothing.
CreatureStats modChallengeStats(const PlayableCreature& base, const std::vector<int>& skills);

#pragma once

#include "model/creatures/GeneRow.h"

#include <span>

// The 53 normal genes as the cat, the rat and the turtle lay them out: tree places, prerequisites, prices,
// tiers, actions, mana and passives, with the cat's actions. The dog lays out the same ids its own way.
std::span<const GeneRow> normalGenes();

#pragma once

#include "model/creatures/CatCreature.h"
#include "model/creatures/DogCreature.h"
#include "model/creatures/RatCreature.h"
#include "model/creatures/TurtleCreature.h"

#include <string>
#include <vector>

// A gene key that a playable creature's gene table names, with the mana of the gene's skill (0 for a passive
// gene) and whether that skill is the gene's own (its tip is the key + "_txt").
struct GeneKey {
  std::string key;
  int mana;
  bool ownSkill;
};

// The keys of the four playable creatures' gene tables, each table in its order, read from the tables
// themselves so that the catalogue is held against what the game asks it for.
inline std::vector<std::vector<GeneKey>> allGeneKeys() {
  engine::Random random;
  const DogCreature dog(random);
  const CatCreature cat(random);
  const RatCreature rat(random);
  const TurtleCreature turtle(random);
  std::vector<std::vector<GeneKey>> tables;
  for (const PlayableCreature* creature :
       {static_cast<const PlayableCreature*>(&dog), static_cast<const PlayableCreature*>(&cat),
        static_cast<const PlayableCreature*>(&rat), static_cast<const PlayableCreature*>(&turtle)}) {
    std::vector<GeneKey>& keys = tables.emplace_back();
    for (const Gene& gene : creature->skills) {
      const bool own = gene.active && gene.active->txt == gene.gene.name + "_txt";
      keys.push_back({gene.gene.name, gene.active ? gene.active->move_cost : 0, own});
    }
  }
  return tables;
}

/*
 * Helpers shared by the creature tests: build a playable creature from its kind, then reach and
 * switch on its genes by id.
 */
#pragma once

#include "model/creatures/CatCreature.h"
#include "model/creatures/DogCreature.h"
#include "model/creatures/RatCreature.h"
#include "model/creatures/TurtleCreature.h"

#include <initializer_list>
#include <memory>
#include <string>

inline std::unique_ptr<PlayableCreature> makeCreature(const std::string& kind, engine::Random& random) {
  if (kind == "dog")
    return std::make_unique<DogCreature>(random);
  if (kind == "cat")
    return std::make_unique<CatCreature>(random);
  if (kind == "rat")
    return std::make_unique<RatCreature>(random);
  /* An unknown kind also gives a turtle; it is not reported. */
  return std::make_unique<TurtleCreature>(random);
}

inline const char* const playableKinds[] = {"dog", "cat", "rat", "turtle"};

inline Gene& geneOf(PlayableCreature& creature, const std::string& id) {
  Gene* gene = creature.returnSkillById(id);
  /* Throwing names the missing id in the test's failure instead of dereferencing null. */
  if (!gene)
    throw std::runtime_error("no gene " + id);
  return *gene;
}

inline void enable(PlayableCreature& creature, std::initializer_list<const char*> ids) {
  for (const char* id : ids)
    geneOf(creature, id).enabled = true;
}

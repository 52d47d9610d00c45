#pragma once

#include "creatures/ActionType.h"
#include "creatures/Skill.h"
#include "engine/core/Random.h"

#include <string>
#include <vector>

// The base of every creature object: its own copy of the battle-action table and of the basic and advanced
// skills. The table's four random poison powers are drawn from `random` when the object is made, in table
// order, so every object keeps its own powers for the run.
class Creature {
public:
  explicit Creature(engine::Random& random);
  virtual ~Creature() = default;
  Creature(const Creature&) = delete;
  Creature& operator=(const Creature&) = delete;

  // The object's own record (not a copy) with that exact id, or null.
  ActionType* returnActionById(const std::string& id);

  std::vector<ActionType> action_types;
  std::vector<Skill> basicSkills;
  std::vector<Skill> advancedSkills;
};

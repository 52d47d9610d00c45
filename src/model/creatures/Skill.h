#pragma once

#include <string>

// What the skill bar shows and charges for a skill or an active gene.
struct SkillActive {
  int move_cost = 0;
  std::string icon;
  std::string name;
  std::string txt;

  bool operator==(const SkillActive&) const = default;
};

// A skill that needs no gene: a battle action with its cost, icon and texts.
struct Skill {
  std::string id;
  std::string action_type;
  SkillActive active;
};

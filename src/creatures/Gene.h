#pragma once

#include "creatures/Skill.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// Column and row of a gene in its category's tree; half columns occur.
struct GenePosition {
  double i = 0;
  double j = 0;
};

// Tree place, prerequisites, price in the four gem kinds, icon and text keys of a gene.
struct GeneNode {
  GenePosition position;
  std::vector<std::string> dependence;
  std::array<int, 4> cost{};
  std::string icon;
  std::string name;
  std::string desc;
  std::string txt;
};

// What an enabled gene adds to the stats (`defence` is subtracted from the damage factor); the three bonuses
// are fractions added to the factors that multiply attack, heal and life, set on special genes only.
struct GenePassive {
  double attack = 0;
  double defence = 0;
  double crit = 0;
  double evasion = 0;
  double heal = 0;
  double life = 0;
  double attack_bonus = 0;
  double heal_bonus = 0;
  double life_bonus = 0;
};

// The look part and frame a gene puts on the creature.
struct GeneLook {
  std::string name;
  int frame = 0;
};

// One row of a playable creature's gene table. Only `enabled`, `justAdded` and `upgrade` change in play.
struct Gene {
  std::string id;
  std::string action_type;
  bool enabled = false;
  std::string type;
  int level = 0;
  bool justAdded = false;
  int upgrade = 0;
  GeneNode gene;
  GeneLook look;
  std::optional<SkillActive> active;
  GenePassive passive;
};

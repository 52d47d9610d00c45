#pragma once

#include "model/creatures/Skill.h"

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

// One row of a playable kind's gene table as the run builds it once: what every object of the kind shares,
// with the state a new object's gene starts in.
struct GeneTableRow {
  std::string id;
  std::string action_type;
  bool enabled = false;
  std::string type;
  int level = 0;
  bool justAdded = false;
  GeneNode gene;
  GeneLook look;
  std::optional<SkillActive> active;
  GenePassive passive;
};

// One gene of a playable creature object. Only `enabled`, `justAdded` and `upgrade` change in play, so only they
// are the object's own; the other fields refer to the kind's row, which lives for the run, so that making a
// creature copies no table.
struct Gene {
  explicit Gene(const GeneTableRow& row)
      : id(row.id), action_type(row.action_type), enabled(row.enabled), type(row.type), level(row.level),
        justAdded(row.justAdded), gene(row.gene), look(row.look), active(row.active), passive(row.passive) {}

  const std::string& id;
  const std::string& action_type;
  bool enabled;
  const std::string& type;
  const int& level;
  bool justAdded;
  int upgrade = 0;
  const GeneNode& gene;
  const GeneLook& look;
  const std::optional<SkillActive>& active;
  const GenePassive& passive;
};

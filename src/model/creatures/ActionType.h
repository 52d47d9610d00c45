#pragma once

#include <optional>
#include <string>
#include <vector>

// One effect movie of the battle interface's library. `target` "enemy" draws it on the creature its list is
// aimed at, "self" on the other one.
struct AnimationEffect {
  std::string eff;
  std::string target;

  bool operator==(const AnimationEffect&) const = default;
};

// An immediate effect: "heal", "healpercentage" or "stun" (power 0, not read).
struct ActionEffect {
  std::string type;
  double power = 0;
  std::vector<AnimationEffect> animation_effects;

  bool operator==(const ActionEffect&) const = default;
};

// A buff ("buff", on the actor) or debuff ("debuff", on the target) that runs `time` turns.
struct ActionBuff {
  std::string bufftype;
  std::string type;
  double power = 0;
  int time = 0;
  std::vector<AnimationEffect> animation_effects;

  bool operator==(const ActionBuff&) const = default;
};

// The rolls the battle draws before the player acts, element k for hit k.
struct ActionRandoms {
  std::vector<double> crit;
  std::vector<double> evasion;
  std::vector<double> other;

  bool operator==(const ActionRandoms&) const = default;
};

// One battle action. Its fields travel as a PvP move, so the names are a wire format.
struct ActionType {
  std::string id;
  std::string type;
  std::string animation;
  std::vector<std::string> particle_effects;
  std::vector<AnimationEffect> animation_effects;
  double damage = 0;
  std::optional<int> hitNumber;
  std::vector<ActionEffect> effects;
  std::vector<ActionBuff> buffs;
  // Not part of the table: the battle writes fresh rolls here each time the player uses the action.
  std::optional<ActionRandoms> randoms;

  bool operator==(const ActionType&) const = default;
};

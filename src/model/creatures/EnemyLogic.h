#pragma once

#include <optional>
#include <string>
#include <vector>

// An action forced at one enemy move: at turn `turn`, or at every turn that is a multiple of `divisibleBy`.
// Exactly one of the two is set.
struct ExactTurnMove {
  std::string action;
  std::optional<int> turn;
  std::optional<int> divisibleBy;

  bool operator==(const ExactTurnMove&) const = default;
};

// An action used once per fight, at the first enemy move at which life × 100 / maximum life is at most
// `percent`. Only a fight's own copy of the logic is ever marked `activated`.
struct HealthRelatedMove {
  int percent = 0;
  std::string action;
  bool activated = false;

  bool operator==(const HealthRelatedMove&) const = default;
};

// How an enemy chooses its moves: a uniform draw from `moves` (an id listed twice comes twice as often;
// "opponent" stands for one of the player's own skills), overridden by the matching exact-turn entries, then
// by the firing health entries, each list in order, so the later match wins.
struct EnemyLogic {
  std::vector<std::string> moves;
  std::vector<ExactTurnMove> exactTurnMoves;
  std::vector<HealthRelatedMove> healthRelatedMoves;

  bool operator==(const EnemyLogic&) const = default;
};

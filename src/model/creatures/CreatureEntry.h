#pragma once

#include "model/creatures/Creature.h"

#include <memory>
#include <optional>
#include <string>

// One row of the creature registry. `available` exists on playable rows only; readers take its absence as
// false.
struct CreatureEntry {
  std::string name;
  std::unique_ptr<Creature> inst;
  bool playable = false;
  std::optional<bool> available;
};

#pragma once

#include "creatures/ActionType.h"
#include "engine/core/Random.h"

#include <cstddef>
#include <vector>

// A row as the table prints it. anim is teeth, hand, leg or defense; hits 0 means one hit. effects and buffs
// are separated by "; ": "heal 1.5; stun", "buff def 0.7 (2); buff heal 1 (3) [tick: 15_heal_cool H]", where a
// power "10..14" is drawn per object and a bracket replaces the kind's tick movies (H on the holder, O on the
// holder's opponent). movies are effect movies without their "efx_" prefix, T on the action's target, A on the
// actor; bursts are particle burst ids.
struct ActionRow {
  const char* id;
  const char* type;
  const char* anim;
  double damage;
  int hits;
  const char* effects;
  const char* buffs;
  const char* movies;
  const char* bursts;
};

// One parsed row: the record, with each random power of a buff kept as its range, since every creature object
// draws its own.
struct ActionTableRow {
  struct PowerRange {
    std::size_t buff;
    double low;
    double high;
  };
  ActionType record;
  std::vector<PowerRange> ranges;

  // The record with its powers drawn from `random`, in buff order.
  ActionType draw(engine::Random& random) const;
};

// Throws std::logic_error naming the row and what in it does not parse.
ActionTableRow parseActionRow(const ActionRow& row);

// The battle-action table's 112 rows in table order, parsed at the first call of the run.
const std::vector<ActionTableRow>& actionTable();

#pragma once

#include "engine/core/Random.h"
#include "model/creatures/ActionType.h"

#include <cstddef>
#include <span>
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

    // A whole number from low to high.
    double draw(engine::Random& random) const;
  };
  ActionType record;
  std::vector<PowerRange> ranges;
  // Where the row's powers start among the draws a creature object makes over the whole table.
  std::size_t firstPower = 0;

  // The record with its ranges' powers taken from `powers`, the draws of the whole table.
  ActionType drawn(std::span<const double> powers) const;
};

// Throws std::logic_error naming the row and what in it does not parse.
ActionTableRow parseActionRow(const ActionRow& row);

// The battle-action table's 112 rows in table order, parsed at the first call of the run and shared by every
// creature object.
const std::vector<ActionTableRow>& actionTable();

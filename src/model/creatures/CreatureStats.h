#pragma once

// A creature's six battle stats: base stats, an enemy record's stats, a received opponent's stats. `life` is
// whole in the tables; a received value is truncated when it is stored.
struct CreatureStats {
  double crit = 0;
  double attack = 0;
  double defence = 1;
  double heal = 0;
  double evasion = 0;
  double life = 0;

  bool operator==(const CreatureStats&) const = default;
};

#pragma once

// The pre-drawn numbers of one hit of a PvP action: element k of the action's three `ActionRandoms` lists.
struct HitRandoms {
  double crit = 0;
  double evasion = 0;
  double other = 0;
};

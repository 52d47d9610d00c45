/*
 * Looks up a streak's skull animations in a fixed table and trades a streak of four for a cup.
 */
#include "model/PvpStreak.h"

std::vector<PvpStreak::Step> PvpStreak::track(int streak) {
  switch (streak) {
  case 0:
    return {{0.5, 1, 1}};
  case 1:
    return {{0.5, 1, 2}, {1.0, 2, 1}};
  case 2:
    return {{0.45, 1, 2}, {0.9, 2, 2}, {1.35, 3, 1}};
  case 3:
    return {{0.4, 1, 2}, {0.8, 2, 2}, {1.2, 3, 2}, {1.6, 4, 1}};
  case 4:
    return {{0.35, 1, 2}, {0.7, 2, 2}, {1.05, 3, 2}, {1.4, 4, 2}, {1.75, 5, 3}};
  default:
    return {};
  }
}

bool PvpStreak::takeCup(MultiplayerStats& stats) {
  // Any other streak, even one above four, leaves the statistics alone.
  if (stats.streak != kChampionStreak)
    return false;
  stats.streak = 0;
  stats.cups += 1;
  return true;
}

#pragma once

#include <algorithm>

// The entry charge of a PvP fight against a stranger, made and saved before anything loads, so a fight that
// never reaches its result stays a loss: 25 energy (not clamped at 0), 25 points (never below none, as the
// leaderboard shows them), one loss, and the streak set aside. Returns the streak kept for a win to restore.
inline int chargePvpEntry(int& energy, int& points, int& loses, int& streak) {
  energy -= 25;
  points = std::max(points - 25, 0);
  loses += 1;
  const int savedStreak = streak;
  streak = 0;
  return savedStreak;
}

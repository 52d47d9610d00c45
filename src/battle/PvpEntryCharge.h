#pragma once

// The entry charge of a PvP fight against a stranger, made and saved before anything loads, so a fight that
// never reaches its result stays a loss: 25 energy and 25 points, neither clamped at 0 (a floor would make a
// win give back more than was taken), one loss, and the streak set aside. Returns the streak kept for a win
// to restore.
inline int chargePvpEntry(int& energy, int& points, int& loses, int& streak) {
  energy -= 25;
  points -= 25;
  loses += 1;
  const int savedStreak = streak;
  streak = 0;
  return savedStreak;
}

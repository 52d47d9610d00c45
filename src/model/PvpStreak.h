#pragma once

#include "model/GameVars.h"

#include <vector>

// The PvP panel's win-streak track of four skulls and a cup: what it shows for a streak when it opens, and the
// champion's cup that four wins in a row earn, paid as coins a moment later.
struct PvpStreak {
  // One skull animated to one frame, `at` seconds after the opening. Frames: 0 empty, 1 the next skull to win,
  // 2 a won skull, 3 the cup (skull 5 only).
  struct Step {
    double at;
    int skull;
    int frame;
  };

  static constexpr int kChampionStreak = 4;
  static constexpr int kChampionCoins = 400;
  // After the opening, once the track has shown the cup.
  static constexpr double kChampionDelay = 3.35;

  // The track's animations for a streak; none for a streak outside 0..4.
  static std::vector<Step> track(int streak);
  // At a streak of four the streak starts again and a cup is counted; true when it did.
  static bool takeCup(MultiplayerStats& stats);
  // The champion reward, paid once the cup has shown.
  static void payChampion(GameVars& vars) { vars.money += kChampionCoins; }
};

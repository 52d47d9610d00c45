#pragma once

#include <array>

// The day's bonus of the four-day chain: coins, batteries and the four gem counts (three basic, one special).
struct DailyReward {
  int money = 0;
  int battery = 0;
  std::array<int, 4> gems = {0, 0, 0, 0};
};

#pragma once

#include <array>

// What a won fight pays: coins, the four gem amounts (three basic kinds, then the special kind, in the order of
// the player's gem counters) and, with `key`, the reward chests instead of a direct payment.
struct Reward {
  int money = 0;
  std::array<int, 4> gems = {0, 0, 0, 0};
  bool key = false;

  bool operator==(const Reward&) const = default;
};

#pragma once

#include "model/DailyReward.h"
#include "model/GameVars.h"
#include "model/ShopItem.h"

#include <array>
#include <functional>
#include <optional>

// The daily bonus: a chain of four days, each paying more, that goes on when the map is opened a day or more
// after the last bonus and starts again after two days away or past the fourth day.
class DailyBonus {
public:
  static constexpr double daySeconds = 86400;
  // By bonusChain.
  static const std::array<DailyReward, 4> rewards;

  // The map's check at `nowMs`: once the lab's first tutorial is over and a day has passed since the last bonus
  // (or none was ever given), the chain moves on, the day is stamped and its reward answered. Nothing is saved
  // here: the credit that follows saves the chain with the reward.
  static std::optional<DailyReward> claimDay(GameVars& vars, double nowMs);
  // Pays the day's coins, gems and batteries and saves once.
  static void credit(GameVars& vars, ShopItems& items, const DailyReward& reward, const std::function<void()>& save);
};

#include "model/DailyBonus.h"

#include <cmath>

const std::array<DailyReward, 4> DailyBonus::rewards = {{
    {100, 0, {0, 0, 0, 0}},
    {300, 0, {0, 0, 0, 0}},
    {300, 1, {0, 0, 0, 0}},
    {350, 0, {5, 5, 5, 2}},
}};

std::optional<DailyReward> DailyBonus::claimDay(GameVars& vars, double nowMs) {
  if (vars.tutorial.lab_new != -1)
    return std::nullopt;
  const double since = std::floor((nowMs - vars.lastBonusDayTime) / 1000);
  // A clock set back before the last bonus gives a negative gap: nothing until a day after the stored time.
  if (vars.lastBonusDayTime != 0 && since < daySeconds)
    return std::nullopt;
  if (vars.lastBonusDayTime != 0)
    vars.bonusChain = since >= 2 * daySeconds ? 0 : vars.bonusChain + 1;
  // Past day 4 the chain starts again; so does a damaged record's chain outside the four days.
  if (vars.bonusChain < 0 || vars.bonusChain > 3)
    vars.bonusChain = 0;
  vars.lastBonusDayTime = nowMs;
  return rewards[static_cast<std::size_t>(vars.bonusChain)];
}

void DailyBonus::credit(GameVars& vars, ShopItems& items, const DailyReward& reward,
                        const std::function<void()>& save) {
  vars.money += reward.money;
  for (std::size_t i = 0; i < vars.gems.size(); ++i)
    vars.gems[i] += reward.gems[i];
  items.at("battery").num += reward.battery;
  save();
}

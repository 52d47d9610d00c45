#include "battle/HitValues.h"

#include <algorithm>

namespace {
constexpr double kBersAttack = 2.25;
constexpr double kLeastDamageFactor = 0.05;
} // namespace

BuffSums buffSums(const BuffList& buffs) {
  BuffSums sums;
  for (const auto& record : buffs) {
    if (record->bufftype != "buff")
      continue;
    if (record->type == "attack")
      sums.attack += record->power;
    else if (record->type == "crit")
      sums.crit += record->power;
    else if (record->type == "def")
      sums.def += record->power;
    else if (record->type == "evasion")
      sums.evasion += record->power;
    else if (record->type == "spike")
      sums.spike += record->power;
    else if (record->type == "bers")
      sums.bers = true;
  }
  return sums;
}

HitValues hitValues(const Fighter& doer, const BuffList& doerBuffs, const Fighter& target,
                    const BuffList& targetBuffs) {
  const BuffSums own = buffSums(doerBuffs);
  const BuffSums aim = buffSums(targetBuffs);
  HitValues values;
  values.attack = doer.attack * ((own.bers ? kBersAttack : 1) + own.attack);
  values.crit = std::min(1.0, doer.crit + own.crit);
  values.evasion = std::min(1.0, target.evasion + aim.evasion);
  values.damageFactor = std::max(kLeastDamageFactor, 1 - aim.def);
  if (aim.bers)
    values.damageFactor += 1;
  values.block = aim.def;
  values.spike = aim.spike;
  return values;
}

/*
 * Turns two fighters and their running buffs into the numbers of one hit. Each side's buffs are
 * summed by kind first, then the doer's sums raise attack and crit while the target's set evasion,
 * damage share, block and spike. Nothing is changed, so the same input gives the same values.
 */
#include "battle/HitValues.h"

#include <algorithm>
#include <string_view>

// Every hit sums both sides' buffs: kinds compared as views, by length first.
using namespace std::string_view_literals;

namespace {
constexpr double kBersAttack = 2.25;
constexpr double kLeastDamageFactor = 0.05;
} // namespace

BuffSums buffSums(const BuffList& buffs) {
  BuffSums sums;
  for (const auto& record : buffs) {
    if (record->bufftype != "buff"sv)
      continue;
    if (record->type == "attack"sv)
      sums.attack += record->power;
    else if (record->type == "crit"sv)
      sums.crit += record->power;
    else if (record->type == "def"sv)
      sums.def += record->power;
    else if (record->type == "evasion"sv)
      sums.evasion += record->power;
    else if (record->type == "spike"sv)
      sums.spike += record->power;
    else if (record->type == "bers"sv)
      sums.bers = true;
  }
  return sums;
}

HitValues hitValues(const Fighter& doer, const BuffList& doerBuffs, const Fighter& target,
                    const BuffList& targetBuffs) {
  const BuffSums own = buffSums(doerBuffs);
  const BuffSums aim = buffSums(targetBuffs);
  HitValues values;
  // Berserk and attack buffs add up rather than multiply: attack 40 in berserk with a 0.5 buff
  // gives 40 * 2.75 = 110.
  values.attack = doer.attack * ((own.bers ? kBersAttack : 1) + own.attack);
  values.crit = std::min(1.0, doer.crit + own.crit);
  values.evasion = std::min(1.0, target.evasion + aim.evasion);
  values.damageFactor = std::max(kLeastDamageFactor, 1 - aim.def);
  // Added after the floor, so defence buffs of 1.2 leave 0.05, or 1.05 in berserk.
  if (aim.bers)
    values.damageFactor += 1;
  values.block = aim.def;
  values.spike = aim.spike;
  return values;
}

#pragma once

#include "battle/Fighter.h"
#include "battle/RunningBuff.h"

// A side's running buffs summed by kind in list order, whatever their time; debuffs do not count.
struct BuffSums {
  double attack = 0;
  double crit = 0;
  double def = 0;
  double evasion = 0;
  double spike = 0;
  bool bers = false;
};

BuffSums buffSums(const BuffList& buffs);

// What one hit works with, from the two fighters and their running buffs.
struct HitValues {
  // The doer's attack times 1 (2.25 in berserk) plus its attack buffs.
  double attack = 0;
  // The doer's crit chance with its crit buffs, and the target's evasion with its evasion buffs, at most 1.
  double crit = 0;
  double evasion = 0;
  // The share of the damage the target's defence buffs let through, at least 0.05; one more in berserk.
  double damageFactor = 1;
  // The target's defence buffs, which name the blocked damage, and its spike buffs, the share sent back.
  double block = 0;
  double spike = 0;

  bool operator==(const HitValues&) const = default;
};

HitValues hitValues(const Fighter& doer, const BuffList& doerBuffs, const Fighter& target, const BuffList& targetBuffs);

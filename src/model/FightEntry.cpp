/*
 * Checks, deducts, then saves; exactly 15 energy is enough and leaves 0.
 */
#include "model/FightEntry.h"

FightEntryOutcome FightEntry::charge(GameVars& vars, const std::function<void()>& save) {
  if (vars.energy < energyCost)
    return FightEntryOutcome::NoEnergy;
  vars.energy -= energyCost;
  save();
  return FightEntryOutcome::Charged;
}

/*
 * Prices the locked creatures and keeps their unlocked state in the rows of
 * CreaturesManager::inst, so the manager must exist before a priced creature is looked up. The
 * caller runs a purchase as canBuy, pay, then unlock; pay relies on canBuy having passed.
 */
#include "model/creatures/CreatureUnlock.h"

#include "model/creatures/CreaturesManager.h"

#include <stdexcept>

namespace {

struct Price {
  const char* who;
  int coins;
};

const Price kPrices[] = {{"rat", 20000}, {"turtle", 12000}};

CreatureEntry* rowOf(const std::string& who) {
  for (CreatureEntry& row : CreaturesManager::inst->creaturesList)
    if (row.playable && row.name == who)
      return &row;
  return nullptr;
}

} // namespace

int CreatureUnlock::price(const std::string& who) {
  for (const Price& price : kPrices)
    if (who == price.who)
      return price.coins;
  return 0;
}

bool CreatureUnlock::available(const std::string& who) {
  // A price of 0 returns before the registry is read, so a name missing from the price table also
  // counts as available.
  if (price(who) == 0)
    return true;
  const CreatureEntry* row = rowOf(who);
  return row && row->available.value_or(false);
}

bool CreatureUnlock::canBuy(const GameVars& vars, const std::string& who) {
  return vars.money >= price(who);
}

void CreatureUnlock::pay(GameVars& vars, const std::string& who) {
  vars.money -= price(who);
}

void CreatureUnlock::unlock(const std::string& who) {
  CreatureEntry* row = rowOf(who);
  if (!row)
    throw std::invalid_argument("no playable creature " + who);
  row->available = true;
}

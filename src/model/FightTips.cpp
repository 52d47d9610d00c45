/*
 * Picks at most one tip a turn: the first one due, in the order first shop, cure, refresh, slot.
 * Only next changes anything, and only the two tip counters; the firstShop and slot flags are just
 * read.
 */
#include "model/FightTips.h"

#include "model/ItemActions.h"

namespace {
constexpr double kFirstShopShare = 70;
constexpr double kCureShare = 25;
constexpr int kCureTips = 3;
constexpr int kRefreshEnergy = 8;
constexpr int kRefreshTips = 10;

// A cure is owned or affordable.
bool cureAtHand(const GameVars& vars, const ShopItems& items) {
  const auto cure = items.find("cure");
  return vars.money >= ItemActions::price(items, "cure") || (cure != items.end() && cure->second.num >= 1);
}
} // namespace

bool FightTips::firstShopDue(const GameVars& vars, double lifeShare) {
  return lifeShare <= kFirstShopShare && !vars.tutorial.firstShop;
}

bool FightTips::slotDue(const GameVars& vars, const ShopItems& items, int turnNumber) {
  return turnNumber == 1 && !vars.tutorial.slot && vars.money >= ItemActions::price(items, "slot");
}

FightTips::Tip FightTips::next(GameVars& vars, const ShopItems& items, const Turn& turn) {
  TutorialFlags& flags = vars.tutorial;
  if (firstShopDue(vars, turn.lifeShare))
    return Tip::shop;
  // At a life share of 20 with firstShop unset, the check above answers first and this counter
  // stays as it is.
  if (turn.lifeShare <= kCureShare && flags.lowHealth <= kCureTips && cureAtHand(vars, items)) {
    ++flags.lowHealth;
    return Tip::shop;
  }
  if (turn.energy >= kRefreshEnergy && flags.refresh <= kRefreshTips && !turn.refreshShown) {
    ++flags.refresh;
    return Tip::refresh;
  }
  // Due on turn 1 only, so an earlier tip on that turn takes its place.
  if (slotDue(vars, items, turn.turnNumber))
    return Tip::slot;
  return Tip::none;
}

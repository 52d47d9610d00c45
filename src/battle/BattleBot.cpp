/*
 * Plays the player's side of a fight with draws of its own. Flags tied to the turn number hold it
 * to one item and one refresh a turn; after a refresh the turn is still open, so act has to be
 * called again once the bar is armed.
 */
#include "battle/BattleBot.h"

#include "model/ItemActions.h"

namespace {
const char* const botItems[] = {"def_buff", "curse", "bers_buff", "heal", "cure", "random_skills"};
}

BattleBot::BattleBot(engine::Random& random, Policy policy) : random_(random), policy_(policy) {}

std::string BattleBot::chooseItem(const BattleEngine& engine, const std::function<bool(const std::string&)>& canUse) {
  if (engine.turnNumber != turn_) {
    turn_ = engine.turnNumber;
    refreshed_ = false;
    usedItem_ = false;
  }
  // A missed chance leaves usedItem_ false, so a later call in the same turn may draw again.
  if (usedItem_ || random_.next() >= policy_.itemChance)
    return "";
  usedItem_ = true;
  const char* item = botItems[static_cast<std::size_t>(random_.next() * std::size(botItems))];
  return canUse(item) ? item : "";
}

BattleBot::Move BattleBot::chooseMove(const BattleEngine& engine) {
  Move move;
  if (!refreshed_ && engine.refreshCost <= engine.energy && random_.next() < policy_.refreshChance) {
    refreshed_ = true;
    move.refresh = true;
    return move;
  }
  // Equal costs keep the lower slot: with energy 5 and costs 1, 4, 4, 7 slot 1 wins.
  for (int slot = 0; slot < engine.skillSlots; ++slot)
    if (engine.cost(slot) <= engine.energy && (move.slot < 0 || engine.cost(slot) > engine.cost(move.slot)))
      move.slot = slot;
  return move;
}

bool BattleBot::act(BattleEngine& engine, ShopItems& items) {
  const std::string item =
      chooseItem(engine, [&items](const std::string& id) { return ItemActions::canUse(items, id); });
  if (!item.empty()) {
    ItemActions::takeOne(items, item);
    engine.useShopItem(item);
  }
  const Move move = chooseMove(engine);
  if (move.refresh) {
    // The release follows at once, before the half second that would make it a held press.
    engine.pressRefresh();
    engine.releaseRefresh();
    return false;
  }
  if (move.slot < 0)
    return false;
  engine.pressSkill(move.slot);
  engine.releaseSkill(move.slot);
  return true;
}

#include "battle/BattleBot.h"

namespace {
const char* const botItems[] = {"def_buff", "curse", "bers_buff", "heal", "cure", "random_skills"};
}

BattleBot::BattleBot(engine::Random& random, Policy policy) : random_(random), policy_(policy) {}

bool BattleBot::act(BattleEngine& engine, HeadlessHost& host) {
  if (engine.turnNumber != turn_) {
    turn_ = engine.turnNumber;
    refreshed_ = false;
    usedItem_ = false;
  }
  if (!usedItem_ && random_.next() < policy_.itemChance) {
    usedItem_ = true;
    const char* item = botItems[static_cast<std::size_t>(random_.next() * std::size(botItems))];
    if (host.canUse(item)) {
      host.use(item);
      engine.useShopItem(item);
    }
  }
  if (!refreshed_ && engine.refreshCost <= engine.energy && random_.next() < policy_.refreshChance) {
    refreshed_ = true;
    engine.pressRefresh();
    engine.releaseRefresh();
    return false;
  }
  int best = -1;
  for (int slot = 0; slot < engine.skillSlots; ++slot)
    if (engine.cost(slot) <= engine.energy && (best < 0 || engine.cost(slot) > engine.cost(best)))
      best = slot;
  if (best < 0)
    return false;
  engine.pressSkill(best);
  engine.releaseSkill(best);
  return true;
}

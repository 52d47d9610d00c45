/*
 * Applies the item rules to a shop table and the game variables, both held by reference and owned
 * elsewhere. The static functions work on whatever table they are given, while buy and use change
 * the instance's own table and end with the save callback. A fight can find its battle item rows
 * once and then pass them to setCooldowns turn after turn. giveTutorialGift changes the table and
 * the variables without saving.
 */
#include "model/ItemActions.h"

#include "model/creatures/PlayableCreature.h"

#include <array>
#include <string_view>

ItemActions::ItemActions(ShopItems& items, GameVars& vars, std::function<void()> save)
    : items_(items), vars_(vars), save_(std::move(save)) {}

// With a basic cost of 100, level 0 costs 100 and level 2 costs 100 + 100 * 0.5 * 2 = 200.
double ItemActions::upgradePrice(const ShopItem& item) {
  return item.basicCost + item.basicCost * 0.5 * item.level;
}

void ItemActions::priceUpgrades(ShopItems& items) {
  for (const char* upgrade : {"slot", "energy"}) {
    ShopItem& item = items.at(upgrade);
    item.cost = upgradePrice(item);
  }
}

void ItemActions::followSlots(ShopItems& items, const PlayableCreature& creature) {
  items.at("slot").level = creature.skillSlots - 3;
}

int ItemActions::price(const ShopItems& items, const std::string& id) {
  const auto found = items.find(id);
  if (found == items.end())
    return 0;
  const bool upgrade = id == "slot" || id == "energy";
  // The cast drops a fraction: a basic cost of 25 at level 1 gives 37.5 and so 37.
  return static_cast<int>(upgrade ? upgradePrice(found->second) : found->second.cost);
}

bool ItemActions::canUse(const ShopItems& items, const std::string& id) {
  const ShopItem& item = items.at(id);
  return item.num > 0 && item.cooldown == 0;
}

void ItemActions::setCooldowns(ShopItems& items, int num, bool resetAll) {
  setCooldowns(battleItemRows(items), num, resetAll);
}

ItemActions::BattleItemRows ItemActions::battleItemRows(ShopItems& items) {
  // One walk over the table, names compared by their known lengths first: each fight finds its rows, and a
  // lookup by name would build a string for each.
  static constexpr auto names = [] {
    std::array<std::string_view, std::size(battleItems)> out{};
    for (std::size_t i = 0; i < out.size(); ++i)
      out[i] = battleItems[i];
    return out;
  }();
  BattleItemRows rows{};
  for (auto& [id, item] : items)
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (std::string_view(id) == names[i])
        rows[i] = &item;
  // A row the walk did not meet is fetched by name, so the result holds no null pointer.
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (!rows[i])
      rows[i] = &items.at(battleItems[i]);
  return rows;
}

void ItemActions::setCooldowns(const BattleItemRows& rows, int num, bool resetAll) {
  for (ShopItem* item : rows) {
    int& cooldown = item->cooldown;
    // Without a reset only a running cooldown moves: with num at -1 a 5 becomes 4, while a 0 stays
    // 0, which canUse needs.
    if (resetAll)
      cooldown = 0;
    else if (cooldown > 0)
      cooldown += num;
  }
}

ItemOutcome ItemActions::buy(const std::string& id, PlayableCreature* creature) {
  ShopItem& item = items_.at(id);
  if (item.cost != -1) {
    // The refusal comes before the first change. The table's cost is charged, so an upgrade's
    // price must be current.
    if (vars_.money < item.cost)
      return ItemOutcome::NoMoney;
    vars_.money -= static_cast<int>(item.cost);
  }
  if (id == "energy") {
    ++item.level;
    vars_.energyMax += energyUpgrade;
  } else if (id == "stimpack") {
    item.duration += stimpackFights;
  } else if (id == "slot") {
    ++item.level;
    if (creature)
      ++creature->skillSlots;
    vars_.tutorial.slot = true;
  } else {
    ++item.num;
  }
  save_();
  return ItemOutcome::Done;
}

bool ItemActions::spendStimpackFight(ShopItems& items) {
  const auto found = items.find("stimpack");
  if (found == items.end() || found->second.duration <= 0)
    return false;
  --found->second.duration;
  return true;
}

void ItemActions::takeOne(ShopItems& items, const std::string& id) {
  ShopItem& item = items.at(id);
  // Nothing checks the count here, so the caller must know that one is owned.
  --item.num;
  if (id != "battery")
    item.cooldown = cooldownTurns;
}

void ItemActions::use(const std::string& id, const std::function<void()>& inFight) {
  takeOne(items_, id);
  if (id == "battery")
    vars_.energy += batteryEnergy;
  else if (inFight)
    inFight();
  save_();
}

void ItemActions::giveTutorialGift(bool TutorialFlags::*step, int coins, int batteries) {
  vars_.tutorial.*step = true;
  vars_.money += coins;
  items_.at("battery").num += batteries;
}

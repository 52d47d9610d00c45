#pragma once

#include "model/GameVars.h"
#include "model/ShopItem.h"

#include <array>
#include <functional>
#include <string>

class PlayableCreature;

enum class ItemOutcome { Done, NoMoney };

// The item rules shared by the shop, the overlay and the headless fight: the upgrades' prices by their level,
// buying, using, and the battle items' cooldowns. A purchase or a use changes the table and the record and then
// saves exactly once; a refused purchase changes and saves nothing.
class ItemActions {
public:
  // A used battle item waits this many of the player's turns.
  static constexpr int cooldownTurns = 5;
  static constexpr int batteryEnergy = 100;
  static constexpr int energyUpgrade = 20;
  static constexpr int stimpackFights = 10;
  // The battle items, whose cooldowns count down in a fight.
  static constexpr const char* battleItems[] = {"def_buff",  "heal",       "cure",         "curse",
                                                "bers_buff", "spike_buff", "random_skills"};

  // The battle items' rows of one table, found once so that a fight's turns move their cooldowns without a
  // lookup by name. The table keeps its rows in place for its whole life.
  using BattleItemRows = std::array<ShopItem*, std::size(battleItems)>;

  ItemActions(ShopItems& items, GameVars& vars, std::function<void()> save);

  // The slot and energy upgrades cost their basic price and half of it again for every level bought.
  static double upgradePrice(const ShopItem& item);
  // Sets the upgrades' prices from their levels.
  static void priceUpgrades(ShopItems& items);
  // The slot upgrade's level is the creature's skill slots above the first three.
  static void followSlots(ShopItems& items, const PlayableCreature& creature);
  // What the item costs now: an upgrade by its level, anything else its table price; 0 for an id the table lacks.
  static int price(const ShopItems& items, const std::string& id);
  // Owned and not cooling down.
  static bool canUse(const ShopItems& items, const std::string& id);
  // Resets every battle item's cooldown, or moves the running ones by `num` turns.
  static void setCooldowns(ShopItems& items, int num, bool resetAll);
  static void setCooldowns(const BattleItemRows& rows, int num, bool resetAll);
  static BattleItemRows battleItemRows(ShopItems& items);
  // A fight begun under a stimpack spends one of its fights; false when none was left.
  static bool spendStimpackFight(ShopItems& items);

  // Pays the price (an item of price -1 is never paid for) and adds the item: an energy level with 20 more
  // maximum energy, 10 stimpack fights, a skill slot of `creature` (the slot tutorial is then done), or one more
  // of a counted item.
  ItemOutcome buy(const std::string& id, PlayableCreature* creature);
  // Takes one: a battery gives 100 energy; a battle item starts its cooldown and `inFight` applies it to the
  // fight before the save.
  void use(const std::string& id, const std::function<void()>& inFight = {});
  // Takes one of the item; a battle item starts its cooldown.
  static void takeOne(ShopItems& items, const std::string& id);
  // Takes a shop tutorial's step and gives its gift of coins and batteries; the purchase it leads to saves it.
  void giveTutorialGift(bool TutorialFlags::*step, int coins, int batteries);

private:
  ShopItems& items_;
  GameVars& vars_;
  std::function<void()> save_;
};

/*
 * Checks the shop's rules on a plain item table: pricing, buying, using, cooldowns, tutorial gifts
 * and the stimpack's fights. An ItemActions object works on the caller's items and variables and
 * saves through a callback, whereas the static helpers need only the table. Upgrades are priced by
 * level, so the level has to be right before a purchase.
 */
#include "model/ItemActions.h"

#include "model/creatures/DogCreature.h"

#include <gtest/gtest.h>

namespace {

// The generator is declared before the dog because members are built in that order and the dog is
// constructed from it.
struct Purse {
  engine::Random random;
  DogCreature dog{random};
  ShopItems items = startingShopItems();
  GameVars vars;
  int saves = 0;

  // Prices the upgrades on each call, so a level set directly by a test is reflected in the cost.
  // The returned object's callback refers to this purse and must not outlive it.
  ItemActions actions() {
    ItemActions::priceUpgrades(items);
    return ItemActions(items, vars, [this] { ++saves; });
  }
};

// The price is the basic one times (1 + level / 2): energy at level 3 costs 2000 + 3 * 1000 =
// 5000.
TEST(ItemActions, TheUpgradesCostHalfTheirBasicPriceMoreForEveryLevel) {
  struct Case {
    const char* item;
    int level;
    double price;
  };
  const Case cases[] = {
      {"slot", 0, 2500}, {"slot", 1, 3750}, {"slot", 2, 5000}, {"energy", 0, 2000}, {"energy", 3, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " " + std::to_string(c.level));
    ShopItems items = startingShopItems();
    items.at(c.item).level = c.level;
    ItemActions::priceUpgrades(items);
    EXPECT_EQ(items.at(c.item).cost, c.price);
    // Asked after pricing, which has already written the cost: the result must not build on that
    // raised cost, or the increase would compound.
    EXPECT_EQ(ItemActions::upgradePrice(items.at(c.item)), c.price);
  }
}

// Two special answers: -1 for an item that exists but has no price, 0 for an id the table does not
// hold.
TEST(ItemActions, ThePriceOfAnItemOfTheTableOrOfNone) {
  ShopItems items = startingShopItems();
  items.at("slot").level = 2;
  EXPECT_EQ(ItemActions::price(items, "slot"), 5000) << "by its level, priced or not";
  EXPECT_EQ(ItemActions::price(items, "cure"), 130);
  EXPECT_EQ(ItemActions::price(items, "battery"), -1);
  EXPECT_EQ(ItemActions::price(items, "gold"), 0);
}

TEST(ItemActions, TheSlotUpgradesLevelFollowsTheCreaturesSlots) {
  Purse purse;
  purse.dog.skillSlots = 5;
  // The dog starts with 3 slots, so 5 slots mean 2 upgrades bought and a level of 2.
  ItemActions::followSlots(purse.items, purse.dog);
  EXPECT_EQ(purse.items.at("slot").level, 2);
  EXPECT_EQ(purse.actions().buy("slot", &purse.dog), ItemOutcome::NoMoney) << "5000 coins for the third";
}

TEST(ItemActions, APurchasePaysAddsTheItemAndSavesOnce) {
  struct Case {
    const char* item;
    int money;
    ItemOutcome outcome;
    int moneyAfter;
    int num;
    int level;
    int duration;
    int energyMax;
    int slots;
  };
  // What a purchase changes depends on the item: heal adds to num, energy raises the maximum by
  // 20, stimpack sets 10 fights, and slot raises both the level and the creature's slots.
  const Case cases[] = {
      {"heal", 150, ItemOutcome::Done, 0, 1, 0, 0, 100, 3},
      {"heal", 149, ItemOutcome::NoMoney, 149, 0, 0, 0, 100, 3},
      {"energy", 2000, ItemOutcome::Done, 0, 0, 1, 0, 120, 3},
      {"stimpack", 1000, ItemOutcome::Done, 100, 0, 0, 10, 100, 3},
      {"slot", 2600, ItemOutcome::Done, 100, 0, 1, 0, 100, 4},
      // The battery has no price: it is never paid for.
      {"battery", 0, ItemOutcome::Done, 0, 1, 0, 0, 100, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " with " + std::to_string(c.money));
    Purse purse;
    purse.vars.money = c.money;
    EXPECT_EQ(purse.actions().buy(c.item, &purse.dog), c.outcome);
    const ShopItem& item = purse.items.at(c.item);
    // For the battery this shows that its price of -1 is not subtracted: 0 coins stay 0 instead of
    // becoming 1.
    EXPECT_EQ(purse.vars.money, c.moneyAfter);
    EXPECT_EQ(item.num, c.num);
    EXPECT_EQ(item.level, c.level);
    EXPECT_EQ(item.duration, c.duration);
    EXPECT_EQ(purse.vars.energyMax, c.energyMax);
    EXPECT_EQ(purse.dog.skillSlots, c.slots);
    // Buying a slot also ends the slot tutorial, which stops the offer of that upgrade.
    EXPECT_EQ(purse.vars.tutorial.slot, c.item == std::string("slot"));
    EXPECT_EQ(purse.saves, c.outcome == ItemOutcome::Done ? 1 : 0);
  }
}

TEST(ItemActions, AUseTakesOneAndCoolsABattleItemOrGivesABatterysEnergy) {
  Purse purse;
  purse.items.at("heal").num = 2;
  purse.items.at("battery").num = 1;
  purse.vars.energy = 40;
  int applied = 0;
  ASSERT_TRUE(ItemActions::canUse(purse.items, "heal"));
  // The effect runs inside use, before the save.
  purse.actions().use("heal", [&] {
    EXPECT_EQ(purse.saves, 0) << "the fight's effect comes before the save";
    ++applied;
  });
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(purse.items.at("heal").num, 1);
  EXPECT_EQ(purse.items.at("heal").cooldown, ItemActions::cooldownTurns);
  EXPECT_FALSE(ItemActions::canUse(purse.items, "heal")) << "cooling down";
  purse.actions().use("battery");
  // A battery gives 100 energy on top of the 40, with no cap at the maximum.
  EXPECT_EQ(purse.vars.energy, 140);
  EXPECT_EQ(purse.items.at("battery").num, 0);
  EXPECT_EQ(purse.items.at("battery").cooldown, 0);
  EXPECT_FALSE(ItemActions::canUse(purse.items, "battery")) << "none left";
  EXPECT_EQ(purse.saves, 2);
}

TEST(ItemActions, CooldownsCountDownOrResetAndOnlyTheBattleItemsHaveThem) {
  ShopItems items = startingShopItems();
  items.at("heal").cooldown = 5;
  items.at("curse").cooldown = 1;
  items.at("battery").cooldown = 3;
  // The second argument is the change for each battle item; the flag set to true resets them to 0
  // instead, whatever the change is, as heal's drop from 4 to 0 shows.
  ItemActions::setCooldowns(items, -1, false);
  EXPECT_EQ(items.at("heal").cooldown, 4);
  EXPECT_EQ(items.at("curse").cooldown, 0);
  EXPECT_EQ(items.at("cure").cooldown, 0) << "a cooled item stays at 0";
  ItemActions::setCooldowns(items, -1, true);
  EXPECT_EQ(items.at("heal").cooldown, 0);
  EXPECT_EQ(items.at("battery").cooldown, 3);
}

TEST(ItemActions, AShopTutorialsGiftIsGivenWithItsStep) {
  Purse purse;
  // The flag is passed as a pointer to member, followed by the gift's coins and its batteries.
  purse.actions().giveTutorialGift(&TutorialFlags::lowEnergy, 0, 1);
  EXPECT_TRUE(purse.vars.tutorial.lowEnergy);
  EXPECT_EQ(purse.items.at("battery").num, 1);
  purse.actions().giveTutorialGift(&TutorialFlags::firstShop, 150, 0);
  EXPECT_EQ(purse.vars.money, 150);
  EXPECT_EQ(purse.saves, 0) << "the purchase that follows saves it";
}

TEST(ItemActions, AFightUnderAStimpackSpendsOneOfItsFights) {
  ShopItems items = startingShopItems();
  items.at("stimpack").duration = 2;
  // Returns whether this fight ran under a stimpack, so a duration of 2 gives true twice and then
  // false.
  EXPECT_TRUE(ItemActions::spendStimpackFight(items));
  EXPECT_EQ(items.at("stimpack").duration, 1);
  EXPECT_TRUE(ItemActions::spendStimpackFight(items));
  EXPECT_FALSE(ItemActions::spendStimpackFight(items));
  EXPECT_EQ(items.at("stimpack").duration, 0) << "never below 0";
}

} // namespace

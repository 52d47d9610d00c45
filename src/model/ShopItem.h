#pragma once

#include <map>
#include <string>

// One row of the item table: what the shop sells and the player owns besides coins, gems and genes. Not every
// item uses every field: counts and cooldowns are the battle items' and the battery's, levels the upgrades',
// the duration the stimpack's.
struct ShopItem {
  // Price in coins; -1: never sold for coins.
  double cost = 0;
  int num = 0;
  int cooldown = 0;
  double basicCost = 0;
  int level = 0;
  int maxlevel = 0;
  int duration = 0;
  // Text keys of the title and of the description.
  std::string name;
  std::string desc;
};

// The item table keyed by item id.
using ShopItems = std::map<std::string, ShopItem>;

// The table as a run starts it: the shop's prices, and counts, cooldowns, levels and durations all 0.
ShopItems startingShopItems();

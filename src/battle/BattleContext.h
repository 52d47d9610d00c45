#pragma once

#include "model/GameVars.h"
#include "model/ShopItem.h"

// The player's record and the item table a fight reads and changes: the coins and tutorial counters behind
// the tips and the shop's offers, the battle items' cooldowns and the stimpack's fights.
struct BattleContext {
  GameVars& gameVars;
  ShopItems& items;
};

#pragma once

#include "model/GameVars.h"
#include "model/ShopItem.h"

// The tutorial tips of an ordinary fight: at most one at the start of each player turn, the first that applies
// of the first shop (life at 70 % or less before the shop was first opened), the cure (life at 25 % or less
// while one is owned or affordable, four times in all), the refresh (eight mana, once a fight, eleven times in
// all) and the slot upgrade (the first turn, while it is affordable and its tutorial not taken). The counted
// tips are counted in the record as they are chosen.
class FightTips {
public:
  enum class Tip { none, shop, refresh, slot };
  // The player's turn as it starts.
  struct Turn {
    // The player's life in percent of its maximum, not rounded: 141 of 200 is 70.5, above 70.
    double lifeShare = 100;
    int energy = 0;
    int turnNumber = 0;
    // This fight showed the refresh tip already.
    bool refreshShown = false;
  };

  // The shop opens on the heal for the first time.
  static bool firstShopDue(const GameVars& vars, double lifeShare);
  // The shop opens on the slot upgrade.
  static bool slotDue(const GameVars& vars, const ShopItems& items, int turnNumber);
  // The turn's tip.
  static Tip next(GameVars& vars, const ShopItems& items, const Turn& turn);
};

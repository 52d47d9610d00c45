#pragma once

#include "battle/BattleEngine.h"
#include "engine/core/Random.h"
#include "model/ShopItem.h"

#include <functional>
#include <string>

// A stand-in player for fights: in an armed turn it sometimes uses an owned item or refreshes once, then taps
// the dearest skill it can pay. Its draws are its own stream, so the fight's logic stream only sees what the
// game draws. The decision is apart from carrying it out, so that a player of the real battle screen can carry
// it out by touches.
class BattleBot {
public:
  struct Policy {
    double refreshChance = 0.15;
    double itemChance = 0.1;
  };

  // What to do once an item is settled: refresh, or else tap the skill of `slot` (when not negative), which
  // ends the turn.
  struct Move {
    bool refresh = false;
    int slot = -1;
  };

  BattleBot(engine::Random& random, Policy policy);
  BattleBot(engine::Random& random) : BattleBot(random, Policy{}) {}

  // One decision while the bar is armed, in two steps: the item to use first (empty for none; `canUse` answers
  // whether one is owned and ready, and one drawn counts as this turn's whether or not it could be used), then,
  // with the item's effect applied, the move.
  std::string chooseItem(const BattleEngine& engine, const std::function<bool(const std::string&)>& canUse);
  Move chooseMove(const BattleEngine& engine);

  // One decision carried out on a fight, with the items of `items`; returns whether it started the action that
  // ends the turn.
  bool act(BattleEngine& engine, ShopItems& items);

private:
  engine::Random& random_;
  Policy policy_;
  int turn_ = -1;
  bool refreshed_ = false;
  bool usedItem_ = false;
};

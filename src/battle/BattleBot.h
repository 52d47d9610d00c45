#pragma once

#include "battle/BattleEngine.h"
#include "battle/HeadlessHost.h"
#include "engine/core/Random.h"

// A stand-in player for headless fights: in an armed turn it sometimes uses an owned item or refreshes once,
// then taps the dearest skill it can pay. Its draws are its own stream, so the fight's logic stream only sees
// what the game draws.
class BattleBot {
public:
  struct Policy {
    double refreshChance = 0.15;
    double itemChance = 0.1;
  };

  BattleBot(engine::Random& random, Policy policy);
  BattleBot(engine::Random& random) : BattleBot(random, Policy{}) {}

  // One decision while the bar is armed; returns whether it started the action that ends the turn.
  bool act(BattleEngine& engine, HeadlessHost& host);

private:
  engine::Random& random_;
  Policy policy_;
  int turn_ = -1;
  bool refreshed_ = false;
  bool usedItem_ = false;
};

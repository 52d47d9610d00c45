#pragma once

#include "battle/BattleBot.h"
#include "battle/BattleEngine.h"
#include "battle/HeadlessHost.h"
#include "engine/anim/ClockScope.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Random.h"

#include <cstdint>
#include <memory>

// A whole fight without a window: its own loop and clock scope, advanced call by call rather than frame by
// frame, so a fight of minutes runs in well under a millisecond. The player is a bot, or the caller.
class HeadlessFight {
public:
  // `random` is the fight's logic stream; the cosmetic stream is seeded apart from it.
  HeadlessFight(BattleSetup setup, engine::Random& random, BattleView& view, HeadlessHost& host);
  ~HeadlessFight();

  BattleEngine& engine() { return *engine_; }
  engine::ClockScope& clock() { return *scope_; }
  // Seconds of fight time.
  double elapsed() const;

  // The interface is built and the fight started; the interstitial's continuation runs at once.
  void start();
  // Advances to the next pending call of the fight and runs everything due then; false when nothing is left.
  bool step();
  // Plays with the bot until the results open, nothing is left or `limitSeconds` of fight time passed;
  // returns whether the results opened.
  bool run(BattleBot& bot, double limitSeconds = 1800);

private:
  engine::MainLoop loop_;
  std::unique_ptr<engine::ClockScope> scope_;
  engine::Random cosmetic_;
  HeadlessHost& host_;
  std::unique_ptr<BattleEngine> engine_;
};

#pragma once

#include "battle/BattleHost.h"

// The services of fights without the PvP link (the roster's fights): the room game, the turn clock, life sync
// and the turn forms do nothing.
class OfflineBattleHost : public BattleHost {
public:
  void startAppWarpGame() override {}
  void gameExited() override {}
  void enableTimer(bool) override {}
  void resync() override {}
  void sendAction(const ActionType&) override {}
  void sendStun() override {}
  void sendWin() override {}
};

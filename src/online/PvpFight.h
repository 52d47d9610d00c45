#pragma once

#include "online/PvpMatchHost.h"

#include <cstdint>

class BattleEngine;
class BattleView;
struct ActionType;
namespace engine {
class ClockScope;
class Timer;
} // namespace engine

// The battle's side of a PvP match: both devices run the same fight, each as "player" against the other as
// "enemy". The match starts the turns it is told of, hands over the peer's moves (replayed with the peer's
// draws) and lives; our own moves go out with their draws, and our turn runs on a 15-second clock that stands
// still while a connection is paused and sends a time-up when it runs out.
class PvpFight : public PvpBattle {
public:
  // `paused`: a pause that came while the battle loaded; `peerLeft`: the peer left meanwhile, which is our win.
  PvpFight(BattleEngine& fight, engine::ClockScope& clock, BattleView& view, PvpLink& link, bool paused, bool peerLeft);
  PvpFight(const PvpFight&) = delete;
  PvpFight& operator=(const PvpFight&) = delete;

  // PvpBattle.
  std::int32_t playerLife() const override;
  void setEnemyLife(std::int32_t life) override;
  void multiplayer_startOurTurn() override;
  void multiplayer_startEnemyTurn() override;
  void hideAllUi() override;
  void getMultiplayerAction(const PvpTurn& turn) override;
  void setGamePaused(bool paused) override;
  void showWinLoseScreen(bool win) override;

  // The fight's calls of the link.
  void startAppWarpGame();
  void gameExited();
  // On: the clock from 15 (a running clock goes on). Off: a running clock stops and its text is cleared.
  void enableTimer(bool startTimer);
  void resync();
  void sendAction(const ActionType& action);
  void sendStun();
  void sendWin();

  // One second of our turn's clock.
  void timerHandler();

  int mp_turnTimer = 15;
  bool gamePaused = false;

private:
  BattleEngine& fight_;
  engine::ClockScope& clock_;
  BattleView& view_;
  PvpLink& link_;
  engine::Timer& myTimer_;
  std::uint32_t clockColor_ = 0x000000;
};

/*
 * Joins a running battle to the link of its match, in both directions. Peer turns and lives come
 * in from the match and drive the battle engine and view, while our own moves leave through the
 * link. A one-second timer limits our turn and shares its count, colour and pause flag with the
 * calls that start, stop and hold it.
 */
#include "online/PvpFight.h"

#include "battle/BattleEngine.h"
#include "battle/BattleView.h"
#include "engine/anim/ClockScope.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kRed = 0xFF0000;
// A turn start waits for the replay's hits, bars and spike reflections to finish.
constexpr double kTurnDelay = 2.5;

std::string clockText(int seconds) {
  // 9 gives "09" and 15 gives "15".
  return (seconds < 10 ? "0" : "") + std::to_string(seconds);
}

} // namespace

PvpFight::PvpFight(BattleEngine& fight, engine::ClockScope& clock, BattleView& view, PvpLink& link, bool paused,
                   bool peerLeft)
    : gamePaused(paused), fight_(fight), clock_(clock), view_(view), link_(link), myTimer_(clock.timer(1000)) {
  myTimer_.onTimer = [this] { timerHandler(); };
  if (peerLeft)
    fight_.showWinLoseScreen(true);
}

std::int32_t PvpFight::playerLife() const {
  return fight_.playerLife;
}

void PvpFight::setEnemyLife(std::int32_t life) {
  // The peer's own count; it cannot have more than the life its profile gave it.
  fight_.enemyLife = std::clamp(life, 0, fight_.fighter(Side::enemy).life);
  view_.setupHpBar(Side::enemy, fight_.enemyLife);
}

void PvpFight::multiplayer_startOurTurn() {
  clock_.delayCall([this] { fight_.nextMove(Side::player); }, kTurnDelay);
}

void PvpFight::multiplayer_startEnemyTurn() {
  clock_.delayCall([this] { fight_.nextMove(Side::enemy); }, kTurnDelay);
}

void PvpFight::hideAllUi() {
  view_.hideAllUi(0);
}

void PvpFight::getMultiplayerAction(const PvpTurn& turn) {
  // Only the move's effect is handled here; the match starts the next turn right afterwards. A Win
  // move tells its receiver that it has won.
  switch (turn.kind) {
  case PvpTurn::Kind::Win:
    fight_.showWinLoseScreen(true);
    break;
  case PvpTurn::Kind::Action:
    fight_.replayAction(std::make_shared<ActionType>(turn.action));
    break;
  case PvpTurn::Kind::Stun:
  case PvpTurn::Kind::TimeUp:
    // The turn simply passes.
    break;
  }
}

void PvpFight::setGamePaused(bool paused) {
  gamePaused = paused;
}

void PvpFight::showWinLoseScreen(bool win) {
  fight_.showWinLoseScreen(win);
}

void PvpFight::startAppWarpGame() {
  // A fight that ended while it loaded has no room game to start.
  if (!fight_.showingWinLoseScreen)
    link_.startAppWarpGame();
}

void PvpFight::gameExited() {
  link_.gameExited();
}

void PvpFight::enableTimer(bool startTimer) {
  if (startTimer) {
    // The count and colour start afresh even if the timer is running, but its current second is
    // not restarted.
    mp_turnTimer = 15;
    clockColor_ = kBlack;
    view_.showTurnClock(clockText(mp_turnTimer), clockColor_);
    if (!myTimer_.running())
      myTimer_.start();
  } else if (myTimer_.running()) {
    view_.showTurnClock("", clockColor_);
    myTimer_.stop();
  }
}

void PvpFight::resync() {
  link_.resync();
}

void PvpFight::sendAction(const ActionType& action) {
  link_.sendTurn(PvpTurn::played(action));
}

void PvpFight::sendStun() {
  link_.sendTurn(PvpTurn::stun());
}

void PvpFight::sendWin() {
  link_.sendTurn(PvpTurn::win());
}

void PvpFight::timerHandler() {
  // Ticks during a pause are swallowed, so the remaining seconds are kept.
  if (gamePaused)
    return;
  --mp_turnTimer;
  // Counting from 15, the fifteenth tick reaches 0. The clock is stopped first, so the time-up is
  // sent once.
  if (mp_turnTimer <= 0) {
    enableTimer(false);
    // No tap may send a second move in this turn.
    fight_.removeLisners();
    link_.sendTurn(PvpTurn::timeUp());
    return;
  }
  // Red stays until the next turn's clock sets black again.
  if (mp_turnTimer == 5)
    clockColor_ = kRed;
  view_.showTurnClock(clockText(mp_turnTimer), clockColor_);
}

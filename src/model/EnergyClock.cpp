/*
 * Turns the time since gameVars.lastLocalTime into energy. enable credits all whole minutes at
 * once and can start the timer, while tick does the same check in small steps and also saves. Both
 * move the stamp when they credit, so a minute is not paid twice. Saving and display go out
 * through the hooks.
 */
#include "model/EnergyClock.h"

#include "engine/core/MainLoop.h"
#include "engine/core/Trace.h"
#include "model/GameVars.h"
#include "model/creatures/Int32.h"

#include <cmath>
#include <fmt/format.h>

namespace {

constexpr double kSecondsPerPoint = 60;
constexpr double kStampEvery = 20;
constexpr double kTickMs = 1000;

double nowMs() {
  return engine::MainLoop::current().timeMs();
}

// Times as the trace has always shown them: whole numbers without a fraction.
std::string shown(double value) {
  // Below 2^53 a double holds every whole number exactly and the cast cannot overflow; larger
  // values and infinities go to fmt.
  if (std::trunc(value) == value && std::fabs(value) < 9007199254740992.0)
    return std::to_string(static_cast<long long>(value));
  return fmt::format("{}", value);
}

} // namespace

EnergyClock::EnergyClock(GameVars& gameVars, Hooks hooks) : gameVars_(gameVars), hooks_(std::move(hooks)) {}

EnergyClock::~EnergyClock() = default;

void EnergyClock::createTimer(std::function<void()> onTick) {
  timer_ = std::make_unique<engine::Timer>(kTickMs);
  timer_->onTimer = std::move(onTick);
}

bool EnergyClock::running() const {
  return timer_ && timer_->running();
}

void EnergyClock::enable(bool startTimer, bool justAddMissedEnergy) {
  engine::trace(std::string("enableTimer=") + (startTimer ? "true" : "false"));
  if (!startTimer) {
    if (timer_)
      timer_->stop();
    return;
  }
  if (!justAddMissedEnergy && running())
    return;
  const double now = nowMs();
  const double t = std::floor((now - gameVars_.lastLocalTime) / 1000);
  const double minutes = std::floor(t / kSecondsPerPoint);
  engine::trace("gameVars.lastLocalTime=" + shown(gameVars_.lastLocalTime) + "; _now.valueOf()=" + shown(now) +
                "; timeFromLast=" + shown(t));
  // The part minute is kept by setting the stamp back: 150 seconds away give 2 points and a stamp
  // 30 seconds before now.
  gameVars_.lastLocalTime = now - (t - kSecondsPerPoint * minutes) * 1000;
  // Energy already above the maximum, as a video reward can leave it, is not cut down.
  if (gameVars_.energy < gameVars_.energyMax) {
    // From 28 of 30, five minutes fill up to 30 and the surplus time is dropped.
    if (gameVars_.energy + minutes > gameVars_.energyMax) {
      gameVars_.energy = gameVars_.energyMax;
      gameVars_.lastLocalTime = now;
    } else {
      gameVars_.energy = toInt32(gameVars_.energy + minutes);
    }
  }
  if (gameVars_.energy < 0)
    gameVars_.energy = 0;
  engine::trace("gameVars.lastLocalTime=" + shown(gameVars_.lastLocalTime));
  if (!justAddMissedEnergy) {
    if (timer_)
      timer_->start();
  } else {
    refresh(kSecondsPerPoint - t);
  }
}

void EnergyClock::tick() {
  if (gameVars_.energy >= gameVars_.energyMax)
    return;
  // Rounded to the nearest second, so a tick at 19.98 seconds still counts as 20 and meets the
  // stamp test.
  const double t = std::floor((nowMs() - gameVars_.lastLocalTime) / 1000 + 0.5);
  if (t >= kSecondsPerPoint) {
    // Every whole minute counts, so a tick that comes late (a stalled loop, a suspended machine) loses none.
    const double minutes = std::floor(t / kSecondsPerPoint);
    gameVars_.energy = toInt32(std::fmin(gameVars_.energy + minutes, gameVars_.energyMax));
    gameVars_.lastLocalTime = nowMs();
    hooks_.fullSave();
  } else if (std::fmod(t, kStampEvery) == 0) {
    // Dated t seconds back, which is the running minute's start to the nearest second.
    hooks_.stampSave(t);
  }
  refresh(kSecondsPerPoint - t);
}

void EnergyClock::refresh(double seconds) {
  // A display that throws must not stop the clock; in tick the saves are already done by now.
  try {
    hooks_.showEnergy(seconds);
  } catch (const std::exception& error) {
    engine::trace(std::string("catched error: ") + error.what());
  }
}

/*
 * Runs a fight by jumping its clock from one scheduled call to the next instead of waiting for
 * frames. The start runs the continuation the host kept, then each round lets the bot act and
 * steps the clock until the engine has a result.
 */
#include "battle/HeadlessFight.h"

HeadlessFight::HeadlessFight(BattleSetup setup, engine::Random& random, BattleView& view, HeadlessHost& host)
    : scope_(std::make_unique<engine::ClockScope>(loop_)), cosmetic_(0x636f736d65746963ULL), host_(host),
      engine_(std::make_unique<BattleEngine>(std::move(setup), BattleContext{host.vars, host.items}, *scope_, view,
                                             host, random, cosmetic_)) {}

HeadlessFight::~HeadlessFight() {
  // Disposed while the engine still exists, since members are destroyed only after this body.
  scope_->dispose();
}

double HeadlessFight::elapsed() const {
  return static_cast<double>(loop_.elapsedUs()) / 1e6;
}

void HeadlessFight::start() {
  engine_->setupUI();
  if (host_.pendingContinuation == "startTheGame") {
    // Cleared first, so a continuation asked for during startTheGame is not wiped.
    host_.pendingContinuation.clear();
    engine_->startTheGame();
  }
}

bool HeadlessFight::step() {
  if (scope_->disposed())
    return false;
  const std::optional<double> next = scope_->juggler().nextCallIn();
  if (!next)
    return false;
  loop_.advance(*next);
  return true;
}

bool HeadlessFight::run(BattleBot& bot, double limitSeconds) {
  while (engine_->result() < 0 && elapsed() < limitSeconds) {
    if (engine_->handlersAttached())
      bot.act(*engine_, host_.items);
    if (!step())
      break;
  }
  return engine_->result() >= 0;
}

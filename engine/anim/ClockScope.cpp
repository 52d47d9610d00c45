#include "engine/anim/ClockScope.h"

#include <stdexcept>

namespace engine {

ClockScope::ClockScope(MainLoop& loop)
    : loop_(loop), juggler_(std::make_shared<Juggler>()), token_(std::make_shared<const int>(0)) {
  loop_.juggler().add(juggler_);
}

ClockScope::~ClockScope() {
  dispose();
}

Timer& ClockScope::timer(double delayMs, int repeatCount) {
  if (disposed())
    throw std::logic_error("ClockScope used after dispose");
  timers_.push_back(std::make_unique<Timer>(delayMs, repeatCount, loop_));
  return *timers_.back();
}

void ClockScope::dispose() {
  if (disposed())
    return;
  token_.reset();
  juggler_->purge();
  // The parent clock lets the juggler go; it stays alive through this handle, so a dispose made from inside
  // one of its own calls finishes that call safely.
  juggler_->dispatchRemoveFromJuggler();
  timers_.clear();
}

} // namespace engine

#pragma once

#include "engine/anim/Juggler.h"
#include "engine/core/MainLoop.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// The clock of one scene: a juggler nested in the loop's animation clock, runtime timers and guarded
// callbacks. Disposing the scope (or destroying it) cancels all of them at once, so nothing the scene
// scheduled acts on it afterwards, even when the dispose happens inside one of those calls.
class ClockScope {
public:
  explicit ClockScope(MainLoop& loop = MainLoop::current());
  ~ClockScope();
  ClockScope(const ClockScope&) = delete;
  ClockScope& operator=(const ClockScope&) = delete;

  // Anything added here stops with the scope; after dispose it is never advanced.
  Juggler& juggler() { return *juggler_; }
  std::uint32_t delayCall(InlineCall call, double delay) { return juggler_->delayCall(std::move(call), delay); }
  std::uint32_t tween(std::shared_ptr<TweenTarget> target, double time, const TweenProps& props) {
    return juggler_->tween(std::move(target), time, props);
  }

  // A runtime timer owned by the scope, not yet started. Throws std::logic_error after dispose.
  Timer& timer(double delayMs, int repeatCount = 0);

  // Wraps a callback (an asset load completion, a network answer) so that it does nothing once the scope is
  // disposed.
  template <typename Fn> auto guard(Fn fn) const {
    return [alive = std::weak_ptr<const int>(token_), fn = std::move(fn)](auto&&... args) {
      if (!alive.expired())
        fn(std::forward<decltype(args)>(args)...);
    };
  }

  void dispose();
  bool disposed() const { return !token_; }

private:
  MainLoop& loop_;
  std::shared_ptr<Juggler> juggler_;
  std::vector<std::unique_ptr<Timer>> timers_;
  std::shared_ptr<const int> token_;
};

} // namespace engine

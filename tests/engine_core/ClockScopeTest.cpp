/*
 * Checks that a ClockScope ties delayed calls, tweens, timers and guarded callbacks to one
 * lifetime on a MainLoop. Work is started through the scope, the loop is advanced by hand, and the
 * scope is then disposed or destroyed, after which nothing it started may run.
 */
#include "engine/anim/ClockScope.h"

#include "FakeTarget.h"
#include "engine/core/MainLoop.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using engine::ClockScope;
using engine::MainLoop;

namespace {

TEST(ClockScope, DisposingTheScopeCancelsItsCallsTweensTimersAndCallbacks) {
  MainLoop loop;
  auto scope = std::make_unique<ClockScope>(loop);
  auto target = std::make_shared<FakeTarget>();
  int calls = 0, ticks = 0, completions = 0, outside = 0;
  scope->delayCall([&] { ++calls; }, 0.5);
  scope->tween(target, 1.0, {.x = 100.0});
  auto& timer = scope->timer(100);
  timer.onTimer = [&] { ++ticks; };
  timer.start();
  auto onLoaded = scope->guard([&](int count) { completions += count; });
  loop.juggler().delayCall([&] { ++outside; }, 0.5);

  // A quarter of the one-second tween to 100 gives x = 25. The 100 ms timer ticks once although
  // 250 ms have passed.
  loop.advance(0.25);
  EXPECT_EQ(ticks, 1);
  EXPECT_DOUBLE_EQ(target->px, 25);
  onLoaded(2);
  EXPECT_EQ(completions, 2);

  scope->dispose();
  EXPECT_TRUE(scope->disposed());
  EXPECT_FALSE(loop.juggler().contains(&scope->juggler()));
  loop.advance(1.0);
  onLoaded(2);
  EXPECT_EQ(calls, 0);
  EXPECT_DOUBLE_EQ(target->px, 25);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(outside, 1) << "the loop's own clock goes on";
  EXPECT_THROW(scope->timer(100), std::logic_error);
  // The guarded callback outlives the scope here, as a late load would, and must still do nothing.
  scope.reset();
  onLoaded(1);
  EXPECT_EQ(completions, 2);
}

TEST(ClockScope, ASceneMayDisposeItsScopeFromInsideItsOwnCalls) {
  MainLoop loop;
  auto scope = std::make_unique<ClockScope>(loop);
  int laterCalls = 0, laterTicks = 0;
  // The turn chain ends the fight and the scene goes, scope and all, while the call runs.
  scope->delayCall([&] { scope.reset(); }, 0.1);
  scope->delayCall([&] { ++laterCalls; }, 0.1);
  loop.advance(0.1);
  EXPECT_EQ(scope, nullptr);
  EXPECT_EQ(laterCalls, 0);

  // Both timers fall due in the same advance, so the second is already waiting its turn when the
  // first destroys the scope.
  scope = std::make_unique<ClockScope>(loop);
  auto& first = scope->timer(10);
  auto& second = scope->timer(10);
  first.onTimer = [&] { scope.reset(); };
  second.onTimer = [&] { ++laterTicks; };
  first.start();
  second.start();
  loop.advance(0.01);
  EXPECT_EQ(scope, nullptr);
  EXPECT_EQ(laterTicks, 0);
}

TEST(ClockScope, StandsStillWithTheAnimationClock) {
  MainLoop loop;
  ClockScope scope(loop);
  int calls = 0;
  scope.delayCall([&] { ++calls; }, 2.0);
  loop.setActive(false);
  loop.advance(5.0);
  EXPECT_EQ(calls, 0);
  loop.setActive(true);
  // The five inactive seconds do not count towards the delay, so the full two are still needed.
  loop.advance(2.0);
  EXPECT_EQ(calls, 1);
}

} // namespace

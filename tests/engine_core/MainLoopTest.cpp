/*
 * Checks the MainLoop, which moves its timers, posted functions and animation clock on with each
 * advance, and the Timer objects that run on it. Time passes only when a test calls advance, so
 * each expected count follows from frame length and timer delay. The tests also fix what handlers
 * may do while they run: stop or destroy a timer, post more work, or throw.
 */
#include "engine/core/MainLoop.h"

#include "engine/anim/Juggler.h"
#include "engine/core/Trace.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using engine::MainLoop;
using engine::Timer;

namespace {

TEST(MainLoop, TimersRunWhileDeactivatedButTheAnimationClockStandsStill) {
  MainLoop loop;
  Timer timer(100, 0, loop);
  int ticks = 0, calls = 0;
  timer.onTimer = [&] { ++ticks; };
  timer.start();
  // Three inactive frames do not move this call; after reactivation 0.15 s needs two frames of
  // 0.1, while the timer ticks in all five.
  loop.juggler().delayCall([&] { ++calls; }, 0.15);
  loop.setActive(false);
  for (int i = 0; i < 3; ++i)
    loop.advance(0.1);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(calls, 0);
  EXPECT_DOUBLE_EQ(loop.juggler().elapsedTime(), 0.0);
  loop.setActive(true);
  loop.advance(0.1);
  loop.advance(0.1);
  EXPECT_EQ(ticks, 5);
  EXPECT_EQ(calls, 1);
}

TEST(MainLoop, PostsNeverRunInsideThePostingCall) {
  MainLoop loop;
  std::vector<std::string> order;
  loop.post([&] {
    order.push_back("first");
    // A function posted by a running one goes to the end of the queue, after "second", but still
    // runs in the same advance.
    loop.post([&] { order.push_back("posted by first"); });
  });
  loop.post([&] { order.push_back("second"); });
  EXPECT_TRUE(order.empty());
  EXPECT_TRUE(loop.hasPending());
  loop.advance(0);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "posted by first"}));
  EXPECT_FALSE(loop.hasPending());
}

TEST(MainLoop, AThrowingPostIsTracedAndTheQueueGoesOn) {
  MainLoop loop;
  engine::TraceCapture capture;
  bool ran = false;
  loop.post([] { throw std::runtime_error("load failed"); });
  loop.post([&] { ran = true; });
  loop.runPending();
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"Uncaught: load failed"}));
  EXPECT_TRUE(ran);
}

TEST(MainLoop, TimeAdvancesInWholeMicroseconds) {
  MainLoop loop;
  loop.setEpochStartMs(1000);
  for (int i = 0; i < 3; ++i)
    loop.advance(0.35);
  // Each 0.35 s is 350000 microseconds and three make 1050000 with no rounding drift; timeMs adds
  // the start, 1000 + 1050 = 2050.
  EXPECT_EQ(loop.elapsedUs(), 1050000);
  EXPECT_DOUBLE_EQ(loop.timeMs(), 2050.0);
}

TEST(MainLoop, CurrentIsTheFirstLoopUntilItGoes) {
  {
    MainLoop first;
    MainLoop second;
    EXPECT_EQ(&MainLoop::current(), &first);
    MainLoop::setCurrent(&second);
    EXPECT_EQ(&MainLoop::current(), &second);
    // The first loop is made current again before both go out of scope, so the throw below shows
    // that its destruction clears the current loop.
    MainLoop::setCurrent(&first);
  }
  EXPECT_THROW(MainLoop::current(), std::logic_error);
}

TEST(Timer, StopsAfterItsTickLimitAndThenCompletesOnce) {
  struct Case {
    const char* rule;
    int repeatCount;
    int frames;
    int ticks;
    int completes;
  };
  const Case cases[] = {
      {"a limit of 3 ticks three times, then completes", 3, 6, 3, 1},
      {"no limit keeps ticking and never completes", 0, 6, 6, 0},
      {"one tick of a limit of 1", 1, 4, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    MainLoop loop;
    Timer timer(40, c.repeatCount, loop);
    int ticks = 0, completes = 0;
    timer.onTimer = [&] { ++ticks; };
    timer.onComplete = [&] {
      ++completes;
      // The timer has already stopped when onComplete runs.
      EXPECT_FALSE(timer.running());
    };
    timer.start();
    for (int i = 0; i < c.frames; ++i)
      loop.advance(0.04);
    EXPECT_EQ(ticks, c.ticks);
    EXPECT_EQ(timer.currentCount(), c.ticks);
    EXPECT_EQ(completes, c.completes);
  }
}

TEST(Timer, TicksAtMostOnceAFrameAndResetStartsTheCountAgain) {
  MainLoop loop;
  Timer timer(10, 2, loop);
  int ticks = 0;
  timer.onTimer = [&] { ++ticks; };
  timer.start();
  // The frame is ten times the delay and still gives one tick; missed ticks are not made up.
  loop.advance(0.1);
  EXPECT_EQ(ticks, 1);
  loop.advance(0.1);
  EXPECT_EQ(ticks, 2);
  // The limit of 2 is used up, so start has no effect until reset sets the count back to 0.
  timer.start();
  EXPECT_FALSE(timer.running()) << "a finished timer starts again only after reset";
  timer.reset();
  EXPECT_EQ(timer.currentCount(), 0);
  timer.start();
  loop.advance(0.01);
  EXPECT_EQ(ticks, 3);
}

TEST(Timer, StopInsideATickEndsTheTicksWithoutCompleting) {
  MainLoop loop;
  Timer timer(100, 5, loop);
  int ticks = 0, completes = 0;
  // Stopping at 2 of 5 ticks is not completion, so onComplete must stay silent.
  timer.onTimer = [&] {
    if (++ticks == 2)
      timer.stop();
  };
  timer.onComplete = [&] { ++completes; };
  timer.start();
  for (int i = 0; i < 5; ++i)
    loop.advance(0.1);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(timer.running());
}

TEST(Timer, DueTimersFireInDueOrderAndAHandlerMayStopAnotherOfTheBatch) {
  MainLoop loop;
  std::vector<std::string> order;
  // Due at 30, 20 and 25 ms, all three fall into one 50 ms frame. Firing goes by due time, not by
  // order of start, so fast comes first and can still stop the one due at 25.
  Timer slow(30, 0, loop), fast(20, 0, loop), stopped(25, 0, loop);
  slow.onTimer = [&] { order.push_back("slow"); };
  fast.onTimer = [&] {
    order.push_back("fast");
    stopped.stop();
  };
  stopped.onTimer = [&] { order.push_back("stopped"); };
  slow.start();
  fast.start();
  stopped.start();
  loop.advance(0.05);
  EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
}

TEST(Timer, AHandlerMayDestroyItsOwnTimer) {
  MainLoop loop;
  auto timer = std::make_unique<Timer>(10, 1, loop);
  int completes = 0;
  std::string seen;
  // The captured string lives inside the handler, which belongs to the timer being destroyed.
  // Reading it after the reset works only if the running handler is kept alive until it returns.
  timer->onTimer = [&, word = std::string("captured state")] {
    timer.reset();
    seen = word;
  };
  timer->onComplete = [&] { ++completes; };
  timer->start();
  loop.advance(0.02);
  EXPECT_EQ(timer, nullptr);
  EXPECT_EQ(seen, "captured state");
  EXPECT_EQ(completes, 0) << "a destroyed timer does not complete";
}

TEST(Timer, AThrowingTickIsTracedAndTheTimerGoesOn) {
  MainLoop loop;
  engine::TraceCapture capture;
  Timer timer(10, 0, loop);
  int ticks = 0;
  timer.onTimer = [&] {
    if (++ticks == 1)
      throw std::runtime_error("tick failed");
  };
  timer.start();
  loop.advance(0.01);
  // The exception in the first tick must not stop the timer, so a second frame brings the second
  // tick.
  loop.advance(0.01);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"Uncaught: tick failed"}));
}

TEST(Timer, ATimerThatOutlivesItsLoopIsInert) {
  auto loop = std::make_unique<MainLoop>();
  Timer timer(10, 0, *loop);
  timer.start();
  // The timer still exists but its loop does not: it must count as stopped, and start must not
  // reach for the old loop.
  loop.reset();
  EXPECT_FALSE(timer.running());
  timer.start();
  EXPECT_FALSE(timer.running());
}

} // namespace

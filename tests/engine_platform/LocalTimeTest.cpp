/*
 * Checks which clock the main loop reports while a platform is attached: local time follows a wall
 * clock the test moves by hand, and timers follow the stepped frames. Destroying the platform must
 * give the loop its own time back.
 */
#include "Fixtures.h"
#include "engine/core/MainLoop.h"
#include "engine/platform/SdlPlatform.h"

#include <gtest/gtest.h>

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kHourMs = 3600e3;

} // namespace

TEST(SdlPlatform, LocalTimeIsTheWallClockAcrossAStallWhileTimersKeepTheirPeriods) {
  fixtures::TempDir dir;
  engine::MainLoop loop;
  double wall = 1'700'000'000'000.0;
  engine::SdlPlatform platform(loop, "Korvaxa", "Korvaxa2", dir.path(), [&] { return wall; });
  engine::Timer timer(1000, 0, loop);
  int ticks = 0;
  timer.onTimer = [&] { ++ticks; };
  timer.start();

  for (int i = 0; i < 30; ++i) {
    loop.advance(kFrame);
    wall += 1000 * kFrame;
  }
  EXPECT_EQ(loop.timeMs(), wall);

  // An hour asleep: the frame loop takes the stall as one ordinary frame, local time does not.
  wall += kHourMs;
  loop.advance(kFrame);
  EXPECT_EQ(platform.timeMs(), wall);
  EXPECT_EQ(loop.timeMs(), wall) << "what the energy clock and the save stamps read";
  EXPECT_EQ(ticks, 0) << "runtime timers run on the stepped time, so a stall brings no burst of ticks";
  // 30 frames before the stall, one for it and 29 here make 60 frames of 1/60 s, exactly one timer
  // period.
  for (int i = 0; i < 29; ++i)
    loop.advance(kFrame);
  EXPECT_EQ(ticks, 1);
}

TEST(SdlPlatform, TheLoopGoesBackToItsOwnTimeWhenThePlatformGoes) {
  fixtures::TempDir dir;
  engine::MainLoop loop;
  loop.setEpochStartMs(5000);
  {
    engine::SdlPlatform platform(loop, "Korvaxa", "Korvaxa2", dir.path(), [] { return 1e12; });
    EXPECT_EQ(loop.timeMs(), 1e12);
  }
  loop.advance(1);
  // The start of 5000 plus one stepped second, with nothing left of the platform's 1e12.
  EXPECT_EQ(loop.timeMs(), 6000);
}

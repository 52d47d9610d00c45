/*
 * Drives EnergyClock on virtual time and checks how time away and running ticks turn into energy,
 * one point a minute. The shared state is vars.lastLocalTime, the stamp from which elapsed time is
 * measured; the clock and the full-save callback both move it. A test sets up a rig, enables the
 * clock, advances the loop and then reads the energy and the recorded callbacks. The loop has to
 * be the current one before the clock is used.
 */
#include "model/EnergyClock.h"

#include "engine/core/MainLoop.h"
#include "engine/core/Trace.h"
#include "model/GameVars.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

constexpr double kStart = 1798761600000.0;

// The clock on virtual time, with saves and top-bar refreshes recorded. A full save moves the stamp to now,
// as the game's does.
struct ClockRig {
  // The loop and the variables are declared before the clock, so they exist when it is built and
  // outlive it.
  engine::MainLoop loop;
  GameVars vars;
  int fullSaves = 0;
  std::vector<double> stampSaves;
  std::vector<double> shown;
  bool topBarFails = false;
  EnergyClock clock{vars,
                    {[this] {
                       ++fullSaves;
                       vars.lastLocalTime = loop.timeMs();
                     },
                     [this](double seconds) { stampSaves.push_back(seconds); },
                     [this](double seconds) {
                       // Throws before recording, so a failed refresh leaves no entry in shown.
                       if (topBarFails)
                         throw std::runtime_error("no top bar");
                       shown.push_back(seconds);
                     }}};

  // A negative secondsAway puts the stamp in the future, as after the system clock was set back.
  // The timer is created here but runs only once a test enables the clock.
  ClockRig(int energy, int energyMax, double secondsAway) {
    engine::MainLoop::setCurrent(&loop);
    loop.setEpochStartMs(kStart);
    vars.energy = energy;
    vars.energyMax = energyMax;
    vars.lastLocalTime = kStart - secondsAway * 1000;
    clock.createTimer([this] { clock.tick(); });
  }
  // The loop dies with the rig, so the current pointer must not keep pointing at it.
  ~ClockRig() { engine::MainLoop::setCurrent(nullptr); }

  double now() const { return loop.timeMs(); }
  // Advances in steps of one second so that each second gets its own tick; one large advance would
  // model a stall instead.
  void seconds(int n) {
    for (int i = 0; i < n; ++i)
      loop.advance(1);
  }
};

struct CatchUp {
  const char* rule;
  int energy;
  int energyMax;
  double secondsAway;
  int expectedEnergy;
  // How far behind now the stamp stands afterwards.
  double expectedStampAgoMs;
};

// Elapsed time is cut to whole seconds and divided by 60, rounding down. 125 gives 2 points and 5
// seconds over; -125 gives -3 points and 55 seconds over, so energy 5 drops to 2 and the stamp
// stands 55000 ms back.
const CatchUp catchUps[] = {
    {"two minutes and five seconds give two points and keep the five seconds", 90, 100, 125, 92, 5000},
    {"ten minutes fill up to the maximum and restart the count", 95, 100, 600, 100, 0},
    {"minutes that land exactly on the maximum keep the seconds beyond them", 90, 100, 605, 100, 5000},
    {"energy above the maximum is left alone", 150, 100, 600, 150, 0},
    {"59 seconds give nothing and only the fraction is dropped", 90, 100, 59.4, 90, 59000},
    {"a clock set back takes points away", 5, 100, -125, 2, 55000},
    {"a clock set back far takes energy to 0, not below", 5, 100, -6000, 0, 0},
};

TEST(EnergyClock, CatchUpCreditsTheWholeMinutesSinceTheStamp) {
  for (const CatchUp& c : catchUps) {
    SCOPED_TRACE(c.rule);
    ClockRig rig(c.energy, c.energyMax, c.secondsAway);
    rig.clock.enable(true);
    EXPECT_EQ(rig.vars.energy, c.expectedEnergy);
    EXPECT_DOUBLE_EQ(rig.now() - rig.vars.lastLocalTime, c.expectedStampAgoMs);
    EXPECT_TRUE(rig.clock.running());
    EXPECT_EQ(rig.fullSaves, 0) << "the catch-up saves nothing";
  }
}

TEST(EnergyClock, TheNextPointComesWhenTheRunningMinuteEnds) {
  ClockRig rig(90, 100, 125);
  rig.clock.enable(true);
  // The catch-up left 5 seconds on the running minute, so 54 ticks reach 59 seconds and the 55th
  // completes it.
  rig.seconds(54);
  EXPECT_EQ(rig.vars.energy, 92);
  rig.seconds(1);
  EXPECT_EQ(rig.vars.energy, 93);
  EXPECT_EQ(rig.fullSaves, 1);
  EXPECT_LE(rig.shown.back(), 0) << "the top bar shows no countdown after a point";
}

TEST(EnergyClock, TicksMakeStampSavesEveryTwentySeconds) {
  ClockRig rig(50, 100, 0);
  rig.clock.enable(true);
  rig.seconds(60);
  // At 60 seconds the point brings a full save in place of a third stamp save.
  EXPECT_EQ(rig.stampSaves, std::vector<double>({20, 40}));
  EXPECT_EQ(rig.vars.energy, 51);
  EXPECT_EQ(rig.fullSaves, 1);
  // Another part of the game saves just before the next tick.
  rig.vars.lastLocalTime = rig.now() + 700;
  // The tick comes 300 ms after the stamp, which rounds to 0; 0 counts as a multiple of twenty and
  // so makes a stamp save.
  rig.seconds(1);
  EXPECT_EQ(rig.stampSaves.back(), 0) << "right after a full save the rounded seconds are 0";
  EXPECT_EQ(rig.shown.size(), 61u);
  EXPECT_EQ(rig.shown[0], 59);
}

TEST(EnergyClock, TicksLeaveEnergyAtOrAboveTheMaximumAlone) {
  ClockRig rig(150, 100, 0);
  rig.clock.enable(true);
  // Long enough to pass two whole minutes and several twenty-second marks, none of which may save
  // or refresh anything.
  rig.seconds(130);
  EXPECT_EQ(rig.vars.energy, 150);
  EXPECT_TRUE(rig.stampSaves.empty());
  EXPECT_EQ(rig.fullSaves, 0);
  EXPECT_TRUE(rig.shown.empty());
}

TEST(EnergyClock, ALateTickCreditsEveryWholeMinute) {
  ClockRig rig(10, 100, 0);
  rig.clock.enable(true);
  // The loop stalls for ten minutes and a half (a suspended machine): one tick finds the whole gap.
  rig.loop.advance(630);
  EXPECT_EQ(rig.vars.energy, 20);
  EXPECT_EQ(rig.fullSaves, 1);
  // 6000 seconds are worth 100 points, which would make 120 without the limit.
  rig.loop.advance(6000);
  EXPECT_EQ(rig.vars.energy, 100) << "never above the maximum";
}

TEST(EnergyClock, StartingARunningClockDoesNotCountTwice) {
  ClockRig rig(50, 100, 0);
  rig.clock.enable(true);
  rig.seconds(30);
  // Taken in mid-minute: a stamp moved by the second start would shift the moment the next point
  // is due.
  const double stamp = rig.vars.lastLocalTime;
  rig.clock.enable(true);
  EXPECT_EQ(rig.vars.lastLocalTime, stamp);
}

TEST(EnergyClock, AnActivationCreditsTheTimeAwayAndLeavesTheTimerAsItIs) {
  ClockRig rig(50, 100, 0);
  rig.clock.enable(false);
  // The timer is stopped, so these 185 seconds pass without a tick and are left for the activation
  // to credit: 3 points.
  rig.loop.advance(185);
  rig.clock.enable(true, true);
  EXPECT_EQ(rig.vars.energy, 53);
  EXPECT_FALSE(rig.clock.running()) << "a battle keeps the clock stopped";
  // The refresh gets 60 minus the whole gap, -125, not the 55 seconds left of the running minute.
  EXPECT_EQ(rig.shown, std::vector<double>({60 - 185}));

  rig.clock.enable(true);
  EXPECT_TRUE(rig.clock.running());
  rig.clock.enable(true, true);
  EXPECT_TRUE(rig.clock.running());
}

// createTimer is not called here. The 120 seconds away are credited once over both calls, 10 + 2 =
// 12, which needs a default energyMax of at least 12.
TEST(EnergyClock, WithoutATimerStartingAndStoppingOnlyCredit) {
  engine::MainLoop loop;
  engine::MainLoop::setCurrent(&loop);
  loop.setEpochStartMs(kStart);
  GameVars vars;
  vars.energy = 10;
  vars.lastLocalTime = kStart - 120000;
  EnergyClock clock{vars, {[] {}, [](double) {}, [](double) {}}};
  EXPECT_NO_THROW(clock.enable(true));
  EXPECT_NO_THROW(clock.enable(false));
  EXPECT_EQ(vars.energy, 12);
  EXPECT_FALSE(clock.hasTimer());
  engine::MainLoop::setCurrent(nullptr);
}

TEST(EnergyClock, AFailingTopBarIsTracedAfterTheTicksWork) {
  // 59 seconds give no point at the start, so the first tick completes the minute and has both a
  // point and a save to do before the refresh throws.
  ClockRig rig(50, 100, 59);
  rig.topBarFails = true;
  engine::TraceCapture trace;
  rig.clock.enable(true);
  rig.seconds(1);
  EXPECT_EQ(rig.vars.energy, 51);
  EXPECT_EQ(rig.fullSaves, 1);
  EXPECT_TRUE(trace.contains("catched error: no top bar"));
}

TEST(EnergyClock, TracesEachCallAndTheCatchUp) {
  ClockRig rig(90, 100, 125);
  // Must exist before the clock is enabled, as the whole list of lines is compared.
  engine::TraceCapture trace;
  rig.clock.enable(true);
  rig.clock.enable(false);
  // The stamp is traced before and after the catch-up: 125 seconds behind now, then 5. Stopping
  // adds its own line and no catch-up lines.
  EXPECT_EQ(trace.lines(), std::vector<std::string>({
                               "enableTimer=true",
                               "gameVars.lastLocalTime=1798761475000; _now.valueOf()=1798761600000; timeFromLast=125",
                               "gameVars.lastLocalTime=1798761595000",
                               "enableTimer=false",
                           }));
}

} // namespace

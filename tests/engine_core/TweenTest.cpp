/*
 * Drives tweens by hand with fixed time steps instead of a real clock and compares the values they
 * write to a fake target with numbers worked out beforehand. A tween gets its time from the
 * juggler it was handed to, either through tween(), which builds it from a list of properties, or
 * through add(), which takes a ready one. The steps add up, so an expected value belongs to the
 * total time so far, not to the last step. Callbacks count into locals captured by reference.
 */
#include "engine/anim/Tween.h"

#include "FakeTarget.h"
#include "engine/anim/Juggler.h"
#include "engine/anim/Transitions.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>

using engine::Juggler;
using engine::Tween;
using engine::TweenProperty;
namespace tr = engine::transitions;

namespace {

TEST(Tween, ValuesAtGivenTimesFollowTheTransition) {
  struct Case {
    const char* name;
    double at[4]; // x after 0.25, 0.5, 0.75 and 1 s of a 1-s tween from 0 to 100
  };
  // easeOut is 1 - (1 - t)^3: at 0.25 s that is 1 - 0.421875 = 0.578125, so x is 57.8125.
  // easeOutBack passes 100 on the way and comes back to it at the end.
  const Case cases[] = {
      {"linear", {25, 50, 75, 100}},
      {"easeOut", {57.8125, 87.5, 98.4375, 100}},
      {"easeOutBack", {81.74096875, 108.76975, 106.41365625, 100}},
      {"easeOutBounce", {47.265625, 76.5625, 97.265625, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Juggler juggler;
    // A new target for every curve, so x starts from 0 again.
    auto target = std::make_shared<FakeTarget>();
    juggler.tween(target, 1.0, {.x = 100.0, .transition = tr::byName(c.name)});
    for (double expected : c.at) {
      juggler.advanceTime(0.25);
      EXPECT_NEAR(target->px, expected, 1e-9);
    }
  }
}

TEST(Tween, TransitionsStartAtZeroEndAtOneAndAreFoundByName) {
  struct Case {
    const char* name;
    engine::Transition curve;
    double atHalf;
  };
  // easeIn(0.5) is 0.5^3 = 0.125 and easeOut(0.5) is 1 - 0.125 = 0.875. The combined curves are
  // all at 0.5 here, because that is where their two halves meet. Back and elastic curves may
  // leave the range from 0 to 1, so a value such as -0.0876975 is right.
  const Case cases[] = {
      {"linear", tr::linear, 0.5},
      {"easeIn", tr::easeIn, 0.125},
      {"easeOut", tr::easeOut, 0.875},
      {"easeInOut", tr::easeInOut, 0.5},
      {"easeOutIn", tr::easeOutIn, 0.5},
      {"easeInBack", tr::easeInBack, -0.0876975},
      {"easeOutBack", tr::easeOutBack, 1.0876975},
      {"easeInOutBack", tr::easeInOutBack, 0.5},
      {"easeOutInBack", tr::easeOutInBack, 0.5},
      {"easeInElastic", tr::easeInElastic, -0.015625},
      {"easeOutElastic", tr::easeOutElastic, 1.015625},
      {"easeInOutElastic", tr::easeInOutElastic, 0.5},
      {"easeOutInElastic", tr::easeOutInElastic, 0.5},
      {"easeInBounce", tr::easeInBounce, 0.234375},
      {"easeOutBounce", tr::easeOutBounce, 0.765625},
      {"easeInOutBounce", tr::easeInOutBounce, 0.5},
      {"easeOutInBounce", tr::easeOutInBounce, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The name must lead to the very same curve, not just to one with similar values.
    EXPECT_EQ(tr::byName(c.name), c.curve);
    EXPECT_NEAR(c.curve(0.0), 0.0, 1e-12);
    EXPECT_NEAR(c.curve(1.0), 1.0, 1e-12);
    EXPECT_NEAR(c.curve(0.5), c.atHalf, 1e-12);
  }
  // The combined curves run the first curve over the first half.
  EXPECT_NEAR(tr::easeInOut(0.25), 0.5 * tr::easeIn(0.5), 1e-12);
  // The second half runs the second curve: 0.75 becomes 0.5 within that half, which gives 0.5 *
  // 0.234375 + 0.5 = 0.6171875.
  EXPECT_NEAR(tr::easeOutInBounce(0.75), 0.5 * tr::easeInBounce(0.5) + 0.5, 1e-12);
  try {
    tr::byName("easeSideways");
    FAIL() << "no error raised";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Invalid transition: easeSideways");
  }
}

TEST(Tween, CallbacksRunOnceAndTheFinishedTweenLeavesTheClock) {
  Juggler juggler;
  auto target = std::make_shared<FakeTarget>();
  int starts = 0, updates = 0, completes = 0;
  const auto id = juggler.tween(target, 0.5,
                                {.alpha = 0.0,
                                 .onStart = [&] { ++starts; },
                                 .onUpdate = [&] { ++updates; },
                                 .onComplete =
                                     [&] {
                                       ++completes;
                                       EXPECT_EQ(target->a, 0.0) << "the end value is set before onComplete";
                                     }});
  // The tween ends within the third step, at 0.6 s of 0.5 s, so there are three updates. The
  // fourth step shows that nothing is called after the end.
  for (int i = 0; i < 4; ++i)
    juggler.advanceTime(0.2);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(completes, 1);
  // A finished tween has already left the juggler, so its id finds nothing to remove.
  EXPECT_FALSE(juggler.removeByID(id));
  EXPECT_FALSE(juggler.containsTweens(target.get()));
}

TEST(Tween, DelayHoldsTheStartAndStartValuesAreTakenWhenItEnds) {
  Juggler juggler;
  auto target = std::make_shared<FakeTarget>();
  target->a = 0.3;
  bool started = false;
  juggler.tween(target, 0.5, {.alpha = 0.0, .delay = 0.5, .onStart = [&] { started = true; }});
  juggler.advanceTime(0.25);
  target->a = 1.0; // set while the delay runs, as the loading dots are
  // This step uses up the delay exactly, with no time left over, so the tween has not started and
  // the value set above stays.
  juggler.advanceTime(0.25);
  EXPECT_FALSE(started);
  EXPECT_EQ(target->a, 1.0);
  // Halfway from 1.0 to 0 is 0.5. Had the start value been taken when the tween was made, it would
  // be 0.15, half of 0.3.
  juggler.advanceTime(0.25);
  EXPECT_TRUE(started);
  EXPECT_NEAR(target->a, 0.5, 1e-12);
}

TEST(Tween, RepeatAndReverseRunBackAndForth) {
  struct Case {
    const char* rule;
    bool reverse;
    double step;
    double at[4];
  };
  // In the last case the steps end at 0.75, 1.5, 2.25 and 3 s. At 1.5 s the second lap is half
  // done and runs backwards, so x is 50; at 2.25 s both laps are over and x rests at 0.
  const Case cases[] = {
      {"repeat restarts from the start values", false, 0.5, {50, 100, 50, 100}},
      {"reverse runs every second lap backwards", true, 0.5, {50, 100, 50, 0}},
      {"a long frame carries over into the next lap", true, 0.75, {75, 50, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    Juggler juggler;
    auto target = std::make_shared<FakeTarget>();
    auto tween = std::make_shared<Tween>(target, 1.0);
    tween->animate(TweenProperty::X, 100);
    // The count is the number of laps in all, so two laps mean one onRepeat between them and one
    // onComplete at the end.
    tween->setRepeatCount(2);
    tween->setReverse(c.reverse);
    int repeats = 0, completes = 0;
    tween->onRepeat = [&] { ++repeats; };
    tween->onComplete = [&] { ++completes; };
    juggler.add(tween);
    for (double expected : c.at) {
      juggler.advanceTime(c.step);
      EXPECT_NEAR(target->px, expected, 1e-9);
    }
    EXPECT_EQ(repeats, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(tween->isComplete());
    EXPECT_FALSE(juggler.contains(tween.get()));
  }
}

TEST(Tween, EndlessRepeatNeverCompletes) {
  Juggler juggler;
  auto target = std::make_shared<FakeTarget>();
  int completes = 0;
  juggler.tween(target, 0.1, {.rotation = 1.0, .repeatCount = 0, .onComplete = [&] { ++completes; }});
  // A repeat count of 0 sets no limit. This single step covers 100 laps of 0.1 s and half of the
  // next, so the rotation is 0.5. Neither number is exact in binary, hence the wider tolerance
  // below.
  juggler.advanceTime(10.05);
  EXPECT_NEAR(target->rot, 0.5, 1e-6);
  EXPECT_EQ(completes, 0);
  EXPECT_TRUE(juggler.containsTweens(target.get()));
}

TEST(Tween, NamedAndCustomPropertiesMoveTogether) {
  Juggler juggler;
  auto target = std::make_shared<FakeTarget>();
  double volume = 1.0;
  auto tween = std::make_shared<Tween>(target, 1.0, tr::linear);
  tween->moveTo(10, -10);
  tween->scaleTo(3);
  tween->rotateTo(2);
  tween->fadeTo(0);
  // A value outside the target takes part through a getter, which supplies the start value 1.0,
  // and a setter, which receives each new value.
  tween->animate([&] { return volume; }, [&](double v) { volume = v; }, 0.0);
  juggler.add(tween);
  juggler.advanceTime(0.5);
  EXPECT_DOUBLE_EQ(target->px, 5);
  EXPECT_DOUBLE_EQ(target->py, -5);
  // Scale goes from 1 to 3 on both axes, so it is 2 halfway.
  EXPECT_DOUBLE_EQ(target->sx, 2);
  EXPECT_DOUBLE_EQ(target->sy, 2);
  EXPECT_DOUBLE_EQ(target->rot, 1);
  EXPECT_DOUBLE_EQ(target->a, 0.5);
  EXPECT_DOUBLE_EQ(volume, 0.5);
  // The check covers the whole expression, so the error may come from the constructor or from
  // animate.
  EXPECT_THROW(Tween(nullptr, 1.0).animate(TweenProperty::X, 1), std::invalid_argument);
}

TEST(Tween, NextTweenStartsOnTheFollowingFrame) {
  Juggler juggler;
  auto target = std::make_shared<FakeTarget>();
  auto first = std::make_shared<Tween>(target, 0.5);
  first->animate(TweenProperty::X, 100);
  auto second = std::make_shared<Tween>(target, 0.5);
  second->animate(TweenProperty::X, 0);
  first->nextTween = second;
  juggler.add(first);
  // Ends the first tween exactly. The second is now in the juggler but has not moved x, which is
  // still 100.
  juggler.advanceTime(0.5);
  EXPECT_EQ(target->px, 100);
  EXPECT_TRUE(juggler.contains(second.get()));
  // Half of the second tween from 100 to 0 gives 50. It has to take its start value when it
  // begins: at the time it was built x was still 0, and it would have stayed there.
  juggler.advanceTime(0.25);
  EXPECT_NEAR(target->px, 50, 1e-9);
}

TEST(Tween, RemovedTweensDoNotStartTheirNextTween) {
  Juggler juggler;
  auto target = std::make_shared<FakeTarget>();
  auto other = std::make_shared<FakeTarget>();
  auto first = std::make_shared<Tween>(target, 0.5);
  first->nextTween = std::make_shared<Tween>(target, 0.5);
  juggler.add(first);
  juggler.tween(other, 1.0, {.y = 10.0});
  juggler.removeTweens(target.get());
  EXPECT_FALSE(juggler.containsTweens(target.get()));
  EXPECT_TRUE(juggler.containsTweens(other.get()));
  // Long enough for the first tween to have ended and handed over, had it still been in the
  // juggler. The tween on the other target is untouched and reaches its end value.
  juggler.advanceTime(1.0);
  EXPECT_FALSE(juggler.contains(first->nextTween.get()));
  EXPECT_EQ(other->py, 10);
}

} // namespace

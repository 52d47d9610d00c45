/*
 * Checks how a Juggler advances its objects and fires delayed calls, above all when the list
 * changes while an advance is running. The Probe objects count their advances and can add, remove,
 * purge or throw from inside one. Delayed calls are driven by hand-picked frame lengths, so order
 * and due time are exact, and weak pointers show when the clock has let go of an object.
 * Exceptions are read back through a TraceCapture, which must exist before the advance that
 * throws.
 */
#include "engine/anim/Juggler.h"

#include "engine/anim/DelayedCall.h"
#include "engine/core/Trace.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using engine::Animatable;
using engine::DelayedCall;
using engine::Juggler;

namespace {

// Counts its advances and runs an optional action inside each.
struct Probe : Animatable {
  int advances = 0;
  double seconds = 0;
  std::function<void()> onAdvance;
  void advanceTime(double dt) override {
    // The count goes up before the action runs, so an action can tell from it which advance it is
    // in.
    ++advances;
    seconds += dt;
    if (onAdvance)
      onAdvance();
  }
};

TEST(Juggler, AnObjectAddedDuringAnAdvanceIsFirstAdvancedOnTheNext) {
  Juggler juggler;
  auto adder = std::make_shared<Probe>();
  auto late = std::make_shared<Probe>();
  adder->onAdvance = [&] { juggler.add(late); };
  juggler.add(adder);
  juggler.advanceTime(0.1);
  EXPECT_EQ(late->advances, 0);
  // The late object belongs to the clock at once; only its first advance waits.
  EXPECT_TRUE(juggler.contains(late.get()));
  juggler.advanceTime(0.1);
  EXPECT_EQ(late->advances, 1);
  EXPECT_EQ(adder->advances, 2);
}

TEST(Juggler, RemovalDuringAnAdvanceIsSafe) {
  struct Case {
    const char* rule;
    int removed; // index of the probe the first probe removes
    std::vector<int> advances;
  };
  const Case cases[] = {
      {"an object removes itself", 0, {1, 1, 1}},
      {"an object removes a later one, which is not advanced", 2, {1, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    Juggler juggler;
    std::vector<std::shared_ptr<Probe>> probes;
    for (int i = 0; i < 3; ++i)
      probes.push_back(std::make_shared<Probe>());
    // Watches the object without keeping it alive, so expiry after the advance proves that the
    // clock dropped it too.
    std::weak_ptr<Probe> removed = probes[c.removed];
    // With removed = 0 the probe gives up its last outside owner while its own onAdvance is still
    // running, so the clock has to keep it alive until that call returns.
    probes[0]->onAdvance = [&juggler, &probes, &c] {
      juggler.remove(probes[c.removed].get());
      probes[c.removed].reset(); // the clock held the last reference
    };
    // Kept only to ask contains about the removed probe, whose shared pointer is null by then; the
    // addresses are not dereferenced.
    std::vector<Probe*> raw;
    for (auto& p : probes) {
      juggler.add(p);
      raw.push_back(p.get());
    }
    juggler.advanceTime(0.1);
    EXPECT_TRUE(removed.expired());
    for (int i = 0; i < 3; ++i)
      if (i != c.removed) {
        EXPECT_EQ(probes[i]->advances, c.advances[i]);
        EXPECT_TRUE(juggler.contains(raw[i]));
      }
    EXPECT_FALSE(juggler.contains(raw[c.removed]));
  }
}

TEST(Juggler, AnObjectDispatchingTheRemovalEventIsDropped) {
  Juggler juggler;
  auto probe = std::make_shared<Probe>();
  // The event goes out in the second advance, so the two that follow must leave the count at 2.
  probe->onAdvance = [&] {
    if (probe->advances == 2)
      probe->dispatchRemoveFromJuggler();
  };
  juggler.add(probe);
  for (int i = 0; i < 4; ++i)
    juggler.advanceTime(0.1);
  EXPECT_EQ(probe->advances, 2);
  EXPECT_FALSE(juggler.contains(probe.get()));
  // The clock must also take its listener off the object, not just drop its own entry.
  EXPECT_EQ(probe->removeFromJuggler.size(), 0u);
  std::weak_ptr<Probe> watch = probe;
  probe.reset();
  EXPECT_TRUE(watch.expired()) << "nothing of the clock keeps a dropped object alive";
}

TEST(Juggler, IdsIdentifyWhatWasAdded) {
  Juggler juggler;
  auto probe = std::make_shared<Probe>();
  // The id belongs to the entry, so adding the same object again gives back the same id.
  const auto probeId = juggler.add(probe);
  EXPECT_EQ(juggler.add(probe), probeId) << "adding twice keeps one entry";
  int calls = 0;
  const auto callId = juggler.delayCall([&] { ++calls; }, 0.1);
  EXPECT_NE(probeId, callId);
  EXPECT_TRUE(juggler.removeByID(callId));
  EXPECT_FALSE(juggler.removeByID(callId));
  EXPECT_TRUE(juggler.removeByID(probeId));
  juggler.advanceTime(1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(probe->advances, 0);
  Juggler other;
  const auto otherId = other.delayCall([] {}, 1);
  EXPECT_FALSE(juggler.removeByID(otherId)) << "ids are unique across clocks";
}

TEST(Juggler, DelayedCallsFireInOrderOfDueTimeThenOfScheduling) {
  Juggler juggler;
  std::vector<std::string> order;
  juggler.delayCall([&] { order.push_back("late"); }, 1.0);
  juggler.delayCall([&] { order.push_back("first at 0.5"); }, 0.5);
  juggler.delayCall([&] { order.push_back("second at 0.5"); }, 0.5);
  juggler.advanceTime(0.2);
  // Scheduled at 0.2 with a delay of 0.3, this is due at 0.5 like the two before it and comes
  // after them because it was scheduled later.
  juggler.delayCall([&] { order.push_back("third at 0.5"); }, 0.3);
  juggler.advanceTime(2.0);
  EXPECT_EQ(order, (std::vector<std::string>{"first at 0.5", "second at 0.5", "third at 0.5", "late"}));
}

// Adding 0.35 three times to 1.5 need not give exactly the double 2.55, yet the chain, the sum and
// the literal must all fire in the same frame. Frames of 1/60 s put 1.5, 1.85, 2.2 and 2.55 on the
// ends of frames 90, 111, 132 and 153, where the smallest rounding error would push a call into
// the next frame.
TEST(Juggler, ChainedAndSummedDelaysOfEqualLengthFireInTheSameAdvance) {
  struct Case {
    const char* rule;
    std::vector<double> frames;
  };
  const Case cases[] = {
      {"frames that end exactly at 2.55 s", {1.5, 0.35, 0.35, 0.35}},
      {"frames of 1/60 s", std::vector<double>(200, 1.0 / 60)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    Juggler juggler;
    int frame = 0;
    std::vector<int> firedAt(3, -1);
    // Each hit schedules the next from inside an advance: k = 0 at 1.5, 1 at 1.85, 2 at 2.2 and 3
    // at 2.55, where the frame is noted.
    std::function<void(int)> hit = [&](int k) {
      if (k == 3)
        firedAt[0] = frame;
      else
        juggler.delayCall([&, k] { hit(k + 1); }, 0.35);
    };
    juggler.delayCall([&] { hit(0); }, 1.5);
    juggler.delayCall([&] { firedAt[1] = frame; }, 1.5 + 0.35 + 0.35 + 0.35);
    juggler.delayCall([&] { firedAt[2] = frame; }, 2.55);
    for (double dt : c.frames) {
      ++frame;
      juggler.advanceTime(dt);
    }
    // Three calls that never fired would all hold -1 and agree with each other, so this has to be
    // checked first.
    EXPECT_NE(firedAt[0], -1);
    EXPECT_EQ(firedAt[0], firedAt[1]);
    EXPECT_EQ(firedAt[0], firedAt[2]);
  }
}

TEST(Juggler, ACallMadeDuringAnAdvanceWaitsForTheNextEvenWithNoDelay) {
  Juggler juggler;
  int calls = 0;
  juggler.delayCall([&] { juggler.delayCall([&] { ++calls; }, 0); }, 0.1);
  juggler.advanceTime(0.1);
  EXPECT_EQ(calls, 0);
  // An advance of no time is enough: the call is already due and was only held back from the
  // advance that made it.
  juggler.advanceTime(0);
  EXPECT_EQ(calls, 1);
}

TEST(Juggler, AThrowingDelayedCallIsTracedAndTheClockGoesOn) {
  Juggler juggler;
  engine::TraceCapture capture;
  auto probe = std::make_shared<Probe>();
  juggler.add(probe);
  bool after = false;
  // Both calls are due together and the throwing one was scheduled first, so the second runs only
  // if the exception is caught for each call.
  juggler.delayCall([] { throw std::runtime_error("Label not found: stay"); }, 0.1);
  juggler.delayCall([&] { after = true; }, 0.1);
  juggler.advanceTime(0.1);
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"Uncaught: Label not found: stay"}));
  EXPECT_TRUE(after);
  EXPECT_EQ(probe->advances, 1);
}

TEST(Juggler, AThrowingObjectIsTracedAndTheOthersAdvance) {
  Juggler juggler;
  engine::TraceCapture capture;
  auto faulty = std::make_shared<Probe>();
  auto sound = std::make_shared<Probe>();
  faulty->onAdvance = [] { throw std::invalid_argument("Invalid time [dt=-1]"); };
  juggler.add(faulty);
  juggler.add(sound);
  juggler.advanceTime(0.1);
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"Uncaught: Invalid time [dt=-1]"}));
  EXPECT_EQ(sound->advances, 1);
  // Throwing does not remove an object; it stays in the clock.
  EXPECT_TRUE(juggler.contains(faulty.get()));
}

TEST(Juggler, RepeatCallsRepeatTheirCountAndMayRemoveThemselves) {
  struct Case {
    const char* rule;
    int repeatCount;
    int stopAfter; // the call removes itself at this count; 0 never
    int calls;
    bool complete;
  };
  const Case cases[] = {
      {"three repetitions in one long frame", 3, 0, 3, true},
      {"endless until it removes itself", 0, 4, 4, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    Juggler juggler;
    int calls = 0;
    // A plain pointer, since a shared one captured by the call's own function would keep the call
    // alive for ever.
    DelayedCall* self = nullptr;
    auto call = std::make_shared<DelayedCall>(
        [&] {
          // The count is already 1 at the first call, so a stopAfter of 0 never matches.
          if (++calls == c.stopAfter)
            juggler.remove(self);
        },
        0.1);
    self = call.get();
    call->setRepeatCount(c.repeatCount);
    juggler.add(call);
    // One advance of 1.0 has room for more 0.1 s intervals than either case uses, so the repeat
    // limit or the removal must end the calls, not the end of the frame.
    juggler.advanceTime(1.0);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(call->isComplete(), c.complete);
    EXPECT_FALSE(juggler.contains(call.get()));
  }
}

TEST(Juggler, ADelayedCallHoldsWhatItCapturedUntilItsLastCallOrItsRemoval) {
  struct Case {
    const char* rule;
    int repeatCount;
    bool removedAfterFirst;
    int calls;
  };
  const Case cases[] = {
      {"one call", 1, false, 1},
      {"three repetitions", 3, false, 3},
      {"endless, removed after the first call", 0, true, 1},
  };
  // Each with captures small enough to be held in place, and with captures the clock keeps on the heap.
  for (const auto& c : cases)
    for (const bool large : {false, true}) {
      SCOPED_TRACE(std::string(c.rule) + (large ? ", large captures" : ", small captures"));
      Juggler juggler;
      auto owned = std::make_shared<int>(7);
      const std::weak_ptr<int> watch = owned;
      int calls = 0;
      int sum = 0;
      std::array<int, 32> padding{};
      // The last element adds 1, so each call adds 7 + 1 = 8 to the sum with large captures as
      // with small ones, and the padding is really read.
      padding.back() = 1;
      std::uint32_t id = 0;
      if (large)
        id = juggler.repeatCall(
            [owned, padding, &calls, &sum] {
              ++calls;
              sum += *owned + padding.back();
            },
            0.1, c.repeatCount);
      else
        id = juggler.repeatCall(
            [owned, &calls, &sum] {
              ++calls;
              sum += *owned + 1;
            },
            0.1, c.repeatCount);
      // From here on the call's captures are the only owner, so the weak pointer tells when they
      // are destroyed.
      owned.reset();
      juggler.advanceTime(0.1);
      // A single call has fired for the last time and must already have released its captures; the
      // repeating ones must not.
      EXPECT_EQ(watch.expired(), c.repeatCount == 1) << "a call yet to repeat keeps its captures";
      if (c.removedAfterFirst) {
        EXPECT_TRUE(juggler.removeByID(id));
      }
      juggler.advanceTime(1);
      EXPECT_EQ(calls, c.calls);
      EXPECT_EQ(sum, 8 * c.calls);
      EXPECT_TRUE(watch.expired());
      // No call is left waiting, so there is no next time to name.
      EXPECT_FALSE(juggler.nextCallIn());
    }
}

TEST(Juggler, ANestedJugglerAdvancesWithItsParentUntilItAsksToLeave) {
  Juggler parent;
  auto child = std::make_shared<Juggler>();
  auto probe = std::make_shared<Probe>();
  child->add(probe);
  parent.add(child);
  parent.advanceTime(0.25);
  EXPECT_EQ(probe->advances, 1);
  EXPECT_DOUBLE_EQ(child->elapsedTime(), 0.25);
  // A Juggler is itself an Animatable, so a child leaves its parent by the same event as other
  // objects, and what it holds stops with it.
  child->dispatchRemoveFromJuggler();
  parent.advanceTime(0.25);
  EXPECT_EQ(probe->advances, 1);
  EXPECT_FALSE(parent.contains(child.get()));
}

TEST(Juggler, PurgeDuringAnAdvanceDropsEverything) {
  Juggler juggler;
  auto purger = std::make_shared<Probe>();
  auto other = std::make_shared<Probe>();
  int calls = 0;
  // The purge comes from the first object, before the second has had its turn and before the
  // delayed call is due at 0.2.
  purger->onAdvance = [&] { juggler.purge(); };
  juggler.add(purger);
  juggler.add(other);
  juggler.delayCall([&] { ++calls; }, 0.2);
  juggler.advanceTime(0.1);
  juggler.advanceTime(0.1);
  EXPECT_EQ(purger->advances, 1);
  EXPECT_EQ(other->advances, 0);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(juggler.contains(purger.get()));
}

TEST(Juggler, AnObjectOutlivingItsClockMayStillDispatchTheRemovalEvent) {
  auto probe = std::make_shared<Probe>();
  {
    Juggler juggler;
    juggler.add(probe);
  }
  // The clock takes its listeners off when it is destroyed; one left behind would lead the
  // dispatch below to a clock that is gone.
  EXPECT_EQ(probe->removeFromJuggler.size(), 0u);
  probe->dispatchRemoveFromJuggler();
}

TEST(Juggler, NextCallInNamesTheTimeToTheEarliestCall) {
  Juggler juggler;
  EXPECT_FALSE(juggler.nextCallIn());
  std::vector<int> order;
  juggler.delayCall([&] { order.push_back(2); }, 2.0);
  juggler.delayCall(
      [&] {
        order.push_back(1);
        juggler.delayCall([&] { order.push_back(0); }, 0);
      },
      1.5);
  EXPECT_DOUBLE_EQ(*juggler.nextCallIn(), 1.5);
  // Advancing by exactly the time named must be enough to fire the call.
  juggler.advanceTime(*juggler.nextCallIn());
  // The call made at 1.5 with no delay is due at once and fires on the next advance, before the one at 2.
  EXPECT_DOUBLE_EQ(*juggler.nextCallIn(), 0);
  juggler.advanceTime(*juggler.nextCallIn());
  juggler.advanceTime(*juggler.nextCallIn());
  EXPECT_EQ(order, (std::vector<int>{1, 0, 2}));
  EXPECT_FALSE(juggler.nextCallIn());
}

} // namespace

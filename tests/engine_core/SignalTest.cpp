/*
 * Checks the order in which a signal runs its listeners, how keys remove them, and what an emit
 * does when a listener changes the list or throws. Listeners write to local logs or counters,
 * which are then compared with the expected calls. They hold these locals by reference or raw
 * pointer, so the locals have to outlive the last emit.
 */
#include "engine/core/Signal.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using engine::ListenerKey;
using engine::Signal;

namespace {

struct Log {
  std::vector<std::string> calls;
  Signal<int>::Listener record(std::string name) {
    // Keeps the log by pointer and the name by copy. A listener made with "a" and called with 1
    // appends "a1".
    return [this, name](int v) { calls.push_back(name + std::to_string(v)); };
  }
};

TEST(Signal, ListenersRunInConnectionOrderAndOneKeyMayBeConnectedTwice) {
  Signal<int> s;
  Log log;
  // Only the addresses matter: equal values still give two different keys.
  const int a = 0, b = 0;
  s.connect({&a}, log.record("a"));
  s.connect({&b}, log.record("b"));
  s.connect({&a}, log.record("a"));
  s.emit(1);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"a1", "b1", "a1"}));
}

TEST(Signal, DisconnectRemovesEveryConnectionOfTheKeyOnly) {
  Signal<int> s;
  Log log;
  const int owner = 0;
  // One owner with two numbers gives two keys, so removing number 1 takes both "a" connections and
  // leaves "b".
  s.connect({&owner, 1}, log.record("a"));
  s.connect({&owner, 2}, log.record("b"));
  s.connect({&owner, 1}, log.record("a"));
  s.disconnect({&owner, 1});
  s.emit(2);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"b2"}));
  EXPECT_FALSE(s.has({&owner, 1}));
  s.disconnectAll();
  EXPECT_EQ(s.size(), 0u);
}

TEST(Signal, ChangesMadeDuringAnAnnouncementApplyAfterIt) {
  // The first listener connects "late" and disconnects "b" while announcing; a and b still hear the first
  // announcement, only the second sees the changes.
  Signal<int> s;
  Log log;
  const int a = 0, b = 0, late = 0;
  s.connect({&a}, [&](int v) {
    log.calls.push_back("a" + std::to_string(v));
    s.connect({&late}, log.record("late"));
    s.disconnect({&b});
  });
  s.connect({&b}, log.record("b"));
  s.emit(1);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"a1", "b1"}));
  log.calls.clear();
  // Otherwise the second emit would run this listener again and connect "late" once more.
  s.disconnect({&a});
  s.emit(2);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"late2"}));
}

TEST(Signal, DisconnectAllDuringAnAnnouncementKeepsLaterConnects) {
  Signal<> s;
  int oldCalls = 0, newCalls = 0;
  s.connect([&] {
    ++oldCalls;
    s.disconnectAll();
    // Connected after disconnectAll in the same emit, so it must survive that removal and first
    // run in the second emit.
    s.connect([&] { ++newCalls; });
  });
  s.emit();
  s.emit();
  EXPECT_EQ(oldCalls, 1);
  EXPECT_EQ(newCalls, 1);
}

TEST(Signal, EveryListenerRunsWhenOneThrowsAndTheFirstErrorIsRaisedAfter) {
  Signal<> s;
  std::vector<int> ran;
  s.connect([&] {
    ran.push_back(1);
    throw std::runtime_error("first");
  });
  s.connect([&] {
    ran.push_back(2);
    throw std::runtime_error("second");
  });
  s.connect([&] { ran.push_back(3); });
  try {
    s.emit();
    FAIL() << "no error raised";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "first");
  }
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  // The signal is usable afterwards: the dispatch count went back to zero.
  const int key = 0;
  s.connect({&key}, [] {});
  EXPECT_TRUE(s.has({&key}));
}

} // namespace

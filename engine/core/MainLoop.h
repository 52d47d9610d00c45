#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Juggler;
class Timer;

// The one thread's loop. Three time sources:
//  - runtime timers (Timer) on the loop's wall time; they keep running while the application is deactivated;
//  - the animation clock (juggler()): movies, tweens, delayed calls; it stands still while deactivated;
//  - the next-turn queue (post): completions of asynchronous work, never run inside the call that posted them.
// Time only moves through advance(), so tests drive it virtually and the app feeds it real frame times.
class MainLoop {
public:
  MainLoop();
  ~MainLoop();
  MainLoop(const MainLoop&) = delete;
  MainLoop& operator=(const MainLoop&) = delete;

  // The loop that Timers and posts made without an explicit loop use; set by whoever runs the application.
  static MainLoop& current();
  static void setCurrent(MainLoop* loop);

  // One frame of `seconds`: wall time moves, due timers fire (each at most once a frame, in due order), the
  // next-turn queue drains (work posted while draining runs in the same frame, after what was queued before,
  // up to a bound), then the animation clock advances unless the application is deactivated.
  void advance(double seconds);
  // Drains the next-turn queue without moving time.
  void runPending();
  bool hasPending() const { return queueHead_ < queue_.size(); }

  void post(std::function<void()> fn);

  // Seconds until advance() next has work: 0 with posts waiting or anything on the animation clock moving, else
  // until the first running timer or due delayed call; infinite when nothing waits.
  double quietFor() const;

  std::int64_t elapsedUs() const { return nowUs_; }
  double elapsedMs() const { return nowUs_ / 1000.0; }
  // Local time in milliseconds since the epoch: the device's wall clock once a platform sets one, so that it
  // runs on while the process is stopped or the machine sleeps; otherwise start stamp + elapsed time.
  double timeMs() const { return localClock_ ? localClock_() : epochStartMs_ + elapsedMs(); }
  void setEpochStartMs(double ms) { epochStartMs_ = ms; }
  // An empty clock goes back to start stamp + elapsed time.
  void setLocalClock(std::function<double()> clock) { localClock_ = std::move(clock); }

  Juggler& juggler() { return *juggler_; }

  bool active() const { return active_; }
  void setActive(bool active) { active_ = active; }

private:
  friend class Timer;
  void addTimer(Timer* timer);
  void removeTimer(Timer* timer);
  bool isRegistered(const Timer* timer) const;
  void fireTimers();

  std::int64_t nowUs_ = 0;
  double epochStartMs_ = 0;
  std::function<double()> localClock_;
  bool active_ = true;
  std::unique_ptr<Juggler> juggler_;
  // The next-turn queue from queueHead_ on: a vector, as a loop made for every headless fight would otherwise
  // allocate a deque's blocks though nothing is ever posted to it.
  std::vector<std::function<void()>> queue_;
  std::size_t queueHead_ = 0;
  std::vector<Timer*> timers_;
};

// A repeating runtime timer: `delayMs` between ticks, `repeatCount` ticks at most (0 = no limit). Runs on the
// loop's wall time while started; stops itself after the last tick and then calls onComplete.
class Timer {
public:
  explicit Timer(double delayMs, int repeatCount = 0, MainLoop& loop = MainLoop::current());
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  std::function<void()> onTimer;
  std::function<void()> onComplete;

  void start();
  void stop();
  // Stops and sets the tick count back to 0.
  void reset();
  bool running() const { return running_; }
  int currentCount() const { return count_; }
  double delay() const { return delayMs_; }
  void setDelay(double ms) { delayMs_ = ms; }
  int repeatCount() const { return repeatCount_; }

private:
  friend class MainLoop;
  // Cleared when the loop goes first, so a timer that outlives its loop stays inert.
  MainLoop* loop_;
  double delayMs_;
  int repeatCount_;
  int count_ = 0;
  bool running_ = false;
  std::int64_t dueUs_ = 0;
  std::uint64_t order_ = 0;
};

} // namespace engine

/*
 * Drives timed work from one clock in whole microseconds that moves only in advance(). Timers
 * enter the loop's list of plain pointers on construction and leave it on destruction; starting
 * and stopping only change their own state. Handlers may change timers or post work, so the loops
 * here run copies and check a timer again before its turn. Timers run before posts and posts
 * before the animation step, so what a timer posts normally runs in the same frame, while what the
 * animation posts waits for the next drain.
 */
#include "engine/core/MainLoop.h"

#include "engine/anim/Juggler.h"
#include "engine/core/Microseconds.h"
#include "engine/core/Trace.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
MainLoop* currentLoop = nullptr;
// Bounds one frame's drain so that work which keeps re-posting itself cannot freeze a frame.
constexpr int kMaxPostsPerFrame = 100000;
std::uint64_t nextTimerOrder = 0;
} // namespace

// The first loop becomes the current one; while it is set, another takes over only through
// setCurrent().
MainLoop::MainLoop() : juggler_(std::make_unique<Juggler>()) {
  if (!currentLoop)
    currentLoop = this;
}

MainLoop::~MainLoop() {
  for (Timer* t : timers_) {
    t->running_ = false;
    t->loop_ = nullptr;
  }
  if (currentLoop == this)
    currentLoop = nullptr;
}

MainLoop& MainLoop::current() {
  if (!currentLoop)
    throw std::logic_error("no MainLoop is running");
  return *currentLoop;
}

void MainLoop::setCurrent(MainLoop* loop) {
  currentLoop = loop;
}

void MainLoop::post(std::function<void()> fn) {
  queue_.push_back(std::move(fn));
}

void MainLoop::runPending() {
  for (int n = 0; n < kMaxPostsPerFrame && hasPending(); ++n) {
    // Moved out: the work may post more, which moves the queue.
    auto fn = std::move(queue_[queueHead_++]);
    runGuarded(fn);
  }
  // Drops only what has run; work beyond the bound stays queued for the next drain.
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(queueHead_));
  queueHead_ = 0;
}

void MainLoop::advance(double seconds) {
  nowUs_ += microseconds(seconds);
  // Most frames have no timer and nothing posted.
  if (!timers_.empty())
    fireTimers();
  if (hasPending())
    runPending();
  if (active_)
    juggler_->advanceTime(seconds);
}

double MainLoop::quietFor() const {
  if (hasPending())
    return 0;
  // A deactivated loop does not step the animation clock, so only its timers count.
  double quiet = active_ ? juggler_->quietFor() : std::numeric_limits<double>::infinity();
  for (const Timer* t : timers_)
    if (t->running_)
      quiet = std::min(quiet, static_cast<double>(std::max<std::int64_t>(0, t->dueUs_ - nowUs_)) / 1e6);
  return quiet;
}

void MainLoop::addTimer(Timer* timer) {
  if (std::find(timers_.begin(), timers_.end(), timer) == timers_.end())
    timers_.push_back(timer);
}

void MainLoop::removeTimer(Timer* timer) {
  std::erase(timers_, timer);
}

bool MainLoop::isRegistered(const Timer* timer) const {
  return std::find(timers_.begin(), timers_.end(), timer) != timers_.end();
}

void MainLoop::fireTimers() {
  std::vector<Timer*> due;
  for (Timer* t : timers_)
    if (t->running_ && t->dueUs_ <= nowUs_)
      due.push_back(t);
  std::sort(due.begin(), due.end(),
            [](Timer* a, Timer* b) { return a->dueUs_ != b->dueUs_ ? a->dueUs_ < b->dueUs_ : a->order_ < b->order_; });
  for (Timer* t : due) {
    // A tick handler may stop, restart or destroy another timer of this batch.
    if (!isRegistered(t) || !t->running_ || t->dueUs_ > nowUs_)
      continue;
    ++t->count_;
    const std::int64_t delayUs = std::max<std::int64_t>(1, std::llround(t->delayMs_ * 1000));
    // Keeps the beat from the due time, not from the frame: due at 100 ms with a 100 ms delay and
    // run at 130, it is next due at 200. Run at 350, it is due 1 microsecond later, so missed
    // ticks are dropped, not caught up.
    t->dueUs_ = std::max(t->dueUs_ + delayUs, nowUs_ + 1);
    // Settled before the handler runs, as the timer may be gone afterwards.
    const bool last = t->repeatCount_ > 0 && t->count_ >= t->repeatCount_;
    if (last)
      t->running_ = false;
    // Copies: a handler may destroy its own timer, and with it the function that is running.
    const std::function<void()> onTimer = t->onTimer;
    if (onTimer)
      runGuarded(onTimer);
    // Completion still follows when the last tick's handler has restarted the timer, but not when
    // it has destroyed it.
    if (last && isRegistered(t)) {
      const std::function<void()> onComplete = t->onComplete;
      if (onComplete)
        runGuarded(onComplete);
    }
  }
}

Timer::Timer(double delayMs, int repeatCount, MainLoop& loop)
    : loop_(&loop), delayMs_(delayMs), repeatCount_(repeatCount) {
  loop_->addTimer(this);
}

Timer::~Timer() {
  if (loop_)
    loop_->removeTimer(this);
}

void Timer::start() {
  if (running_ || !loop_)
    return;
  // A timer that has used up its ticks needs reset() before it can start again.
  if (repeatCount_ > 0 && count_ >= repeatCount_)
    return;
  running_ = true;
  // Breaks ties: timers due at the same microsecond fire in the order they were started.
  order_ = nextTimerOrder++;
  // At least 1 microsecond ahead, so a timer restarted by a handler is skipped for the rest of the
  // batch even with no delay.
  dueUs_ = loop_->nowUs_ + std::max<std::int64_t>(1, std::llround(delayMs_ * 1000));
}

void Timer::stop() {
  running_ = false;
}

void Timer::reset() {
  running_ = false;
  count_ = 0;
}

} // namespace engine

/*
 * Queues tasks and starts them from a timer turn, as many as the cap allows. A submitted task
 * waits in toRun_ until tick moves it to running_ and calls it. When its future completes, the
 * callback given to that future leads back to onCompleted, which frees the place and starts the
 * next tasks. The self-reference is refreshed after the two lists change, so that it is held while
 * either has entries.
 */
#include "zembra/executor/Executor.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace zembra {

std::shared_ptr<Executor> Executor::create(int maxSimultaneous) {
  return std::shared_ptr<Executor>(new Executor(maxSimultaneous));
}

Executor::Executor(int maxSimultaneous) : maxSimultaneous_(maxSimultaneous), timer_(1) {
  timer_.onTimer = [this] { tick(); };
}

Executor::~Executor() = default;

std::shared_ptr<Future> Executor::submit(Task task) {
  if (shutdown_)
    throw std::runtime_error("Submission to a shutdown executor!");
  // Held weakly, since the executor's lists own the future and the future owns this callback; a
  // strong reference would close a cycle.
  std::weak_ptr<Executor> weak = weak_from_this();
  auto future = std::make_shared<FutureTask>([weak](Future& f) {
    if (auto self = weak.lock())
      self->onCompleted(f);
  });
  toRun_.push_back({future, std::move(task)});
  timer_.start();
  updateKeepAlive();
  return future;
}

void Executor::tick() {
  // updateKeepAlive may drop the self-reference. This one is declared first and so released last,
  // after stopWhenIdle has used the members.
  auto keep = shared_from_this();
  // A destructor does this so that it also happens when a task's error leaves runWhatFits.
  struct StopWhenIdle {
    Executor& e;
    ~StopWhenIdle() {
      if (e.toRun_.empty())
        e.timer_.stop();
      e.updateKeepAlive();
    }
  } stopWhenIdle{*this};
  runWhatFits();
}

void Executor::runWhatFits() {
  // With a cap of 2, one task running and three queued, one more starts and two stay queued.
  while (!toRun_.empty() && (maxSimultaneous_ == 0 || static_cast<int>(running_.size()) < maxSimultaneous_)) {
    Queued next = std::move(toRun_.front());
    toRun_.pop_front();
    // Listed before the call, because a task may complete its future at once and onCompleted must
    // then find it here.
    running_.push_back(next.future);
    try {
      next.task(next.future);
    } catch (...) {
      // The failure's completion step serves the rest of the queue; this pass ends here.
      if (next.future->isComplete())
        throw;
      next.future->fail(std::current_exception());
      return;
    }
  }
}

void Executor::onCompleted(Future& future) {
  auto keep = shared_from_this();
  const auto it = std::find_if(running_.begin(), running_.end(), [&](const auto& f) { return f.get() == &future; });
  if (it == running_.end()) {
    std::ostringstream s;
    s << "Unknown future completed? " << static_cast<const void*>(&future);
    throw std::runtime_error(s.str());
  }
  running_.erase(it);
  runWhatFits();
  terminateIfNeeded();
  updateKeepAlive();
}

// Only new submissions stop: queued tasks still run, and the last completion then announces the
// end.
void Executor::shutdown() {
  shutdown_ = true;
  terminateIfNeeded();
  updateKeepAlive();
}

std::vector<Executor::Task> Executor::shutdownNow() {
  auto keep = shared_from_this();
  shutdown_ = true;
  std::vector<Task> tasks;
  for (auto& q : toRun_) {
    // Cancelling drops the completion callback, so onCompleted is not called for a future that
    // never entered running_. Tasks already running go on, and `terminated` waits for them.
    q.future->cancel();
    tasks.push_back(std::move(q.task));
  }
  toRun_.clear();
  timer_.stop();
  terminateIfNeeded();
  updateKeepAlive();
  return tasks;
}

void Executor::terminateIfNeeded() {
  if (!shutdown_ || terminated_ || !toRun_.empty() || !running_.empty())
    return;
  // Set before the signal, so a listener that calls shutdown again does not cause a second
  // announcement.
  terminated_ = true;
  terminated.emit(*this);
}

void Executor::updateKeepAlive() {
  if (toRun_.empty() && running_.empty())
    self_.reset();
  else if (!self_)
    self_ = shared_from_this();
}

} // namespace zembra

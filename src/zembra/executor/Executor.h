#pragma once

#include "engine/core/MainLoop.h"
#include "engine/core/Signal.h"
#include "zembra/executor/FutureTask.h"

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace zembra {

// Runs submitted tasks on later turns of the main loop, at most `maxSimultaneous` at once (0: no cap). A task
// receives its own future and completes it, at once or later. Always held by shared_ptr (Executor::create): while
// it has work queued or running it keeps itself alive, as a running timer keeps its owner; so every task must
// complete its future in the end.
class Executor : public std::enable_shared_from_this<Executor> {
public:
  using Task = std::function<void(const std::shared_ptr<FutureTask>&)>;

  static std::shared_ptr<Executor> create(int maxSimultaneous = 0);
  ~Executor();
  Executor(const Executor&) = delete;
  Executor& operator=(const Executor&) = delete;

  // Throws "Submission to a shutdown executor!" once shut down. The task never runs inside this call.
  std::shared_ptr<Future> submit(Task task);
  void shutdown();
  // Shuts down and cancels every queued task; returns their functions in queue order.
  std::vector<Task> shutdownNow();

  // Announced once, when shut down with nothing queued or running.
  engine::Signal<Executor&> terminated;

  std::size_t queued() const { return toRun_.size(); }
  std::size_t running() const { return running_.size(); }

private:
  explicit Executor(int maxSimultaneous);
  struct Queued {
    std::shared_ptr<FutureTask> future;
    Task task;
  };
  void tick();
  void runWhatFits();
  void onCompleted(Future& future);
  void terminateIfNeeded();
  void updateKeepAlive();

  int maxSimultaneous_;
  bool shutdown_ = false;
  bool terminated_ = false;
  std::deque<Queued> toRun_;
  std::vector<std::shared_ptr<FutureTask>> running_;
  engine::Timer timer_;
  std::shared_ptr<Executor> self_;
};

} // namespace zembra

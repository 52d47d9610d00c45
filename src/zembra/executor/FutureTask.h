#pragma once

#include "zembra/executor/Future.h"

#include <any>
#include <exception>
#include <functional>
#include <string>

namespace zembra {

// A future together with the operations that complete it.
class FutureTask : public Future {
public:
  using Future::Future;

  void succeed(std::any value = {});
  void fail(std::exception_ptr error);
  void fail(const std::string& message);
  void cancel() { Future::cancel(); }

  // Wraps a handler of this task's work: it does nothing once the task is complete (when activeCallback), and an
  // error it raises while the task runs fails the task instead of going further.
  template <typename... Args>
  std::function<void(Args...)> monitoredCallback(std::function<void(Args...)> callback, bool activeCallback = true);
};

template <typename... Args>
std::function<void(Args...)> FutureTask::monitoredCallback(std::function<void(Args...)> callback, bool activeCallback) {
  auto task = std::static_pointer_cast<FutureTask>(shared_from_this());
  return [task, callback = std::move(callback), activeCallback](Args... args) {
    if (activeCallback && task->isComplete())
      return;
    try {
      callback(args...);
    } catch (...) {
      if (task->isComplete())
        throw;
      task->fail(std::current_exception());
    }
  };
}

} // namespace zembra

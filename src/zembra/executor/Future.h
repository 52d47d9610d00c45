#pragma once

#include "engine/core/Signal.h"

#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace zembra {

// The outcome of one asynchronous task; it completes once. The signals are made on first access, so a future
// that nobody listens to announces nothing. Held by shared_ptr.
class Future : public std::enable_shared_from_this<Future> {
public:
  static constexpr int STATE_DEFAULT = 0;
  static constexpr int STATE_FAILED = 1;
  static constexpr int STATE_SUCCEEDED = 2;
  static constexpr int STATE_CANCELLED = 3;

  using Callback = std::function<void(Future&)>;

  explicit Future(Callback onCompletion = nullptr) : onCompletion_(std::move(onCompletion)) {}
  virtual ~Future() = default;
  Future(const Future&) = delete;
  Future& operator=(const Future&) = delete;

  engine::Signal<const std::any&>& succeeded();
  engine::Signal<const std::exception_ptr&>& failed();

  int state() const { return state_; }
  bool isComplete() const { return state_ != STATE_DEFAULT; }
  bool isSuccessful() const { return state_ == STATE_SUCCEEDED; }
  // The success value (empty when there is none) and the failure's error.
  const std::any& value() const { return value_; }
  const std::exception_ptr& error() const { return error_; }
  template <typename T> T valueAs() const { return std::any_cast<T>(value_); }

protected:
  void complete(int state, std::any value, std::exception_ptr error);
  void cancel();

private:
  int state_ = STATE_DEFAULT;
  std::any value_;
  std::exception_ptr error_;
  std::unique_ptr<engine::Signal<const std::any&>> succeeded_;
  std::unique_ptr<engine::Signal<const std::exception_ptr&>> failed_;
  Callback onCompletion_;
};

} // namespace zembra

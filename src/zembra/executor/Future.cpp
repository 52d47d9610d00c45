/*
 * Settles a future and tells those who wait for it. complete stores the outcome first, then emits
 * the matching signal if someone has asked for it, and last runs the completion callback, so
 * listeners already see the final state. cancel goes past both the signals and the callback.
 */
#include "zembra/executor/Future.h"

#include <stdexcept>
#include <utility>

namespace zembra {

engine::Signal<const std::any&>& Future::succeeded() {
  if (!succeeded_)
    succeeded_ = std::make_unique<engine::Signal<const std::any&>>();
  return *succeeded_;
}

engine::Signal<const std::exception_ptr&>& Future::failed() {
  if (!failed_)
    failed_ = std::make_unique<engine::Signal<const std::exception_ptr&>>();
  return *failed_;
}

void Future::complete(int state, std::any value, std::exception_ptr error) {
  // The state decides, not the stored value: a success without a value is as final as any other outcome.
  if (isComplete())
    throw std::runtime_error("already completed");
  state_ = state;
  value_ = std::move(value);
  error_ = std::move(error);
  // A listener's error is held back so that the completion callback still runs; an executor relies
  // on it to free the task's place. The error goes on to the caller afterwards.
  std::exception_ptr listenerError;
  try {
    if (state == STATE_SUCCEEDED && succeeded_)
      succeeded_->emit(value_);
    else if (state == STATE_FAILED && failed_)
      failed_->emit(error_);
  } catch (...) {
    listenerError = std::current_exception();
  }
  // Taken out of the member before the call, so it runs once and its captures are released
  // afterwards.
  if (auto callback = std::exchange(onCompletion_, nullptr))
    callback(*this);
  if (listenerError)
    std::rethrow_exception(listenerError);
}

// A later succeed or fail throws "already completed", as the state is no longer the default.
void Future::cancel() {
  state_ = STATE_CANCELLED;
  onCompletion_ = nullptr;
}

} // namespace zembra

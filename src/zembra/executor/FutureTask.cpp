/*
 * Hands each outcome to Future::complete, which throws if the future is already complete; a text
 * message becomes a runtime_error first.
 */
#include "zembra/executor/FutureTask.h"

#include <stdexcept>

namespace zembra {

void FutureTask::succeed(std::any value) {
  complete(STATE_SUCCEEDED, std::move(value), nullptr);
}

void FutureTask::fail(std::exception_ptr error) {
  complete(STATE_FAILED, {}, std::move(error));
}

void FutureTask::fail(const std::string& message) {
  fail(std::make_exception_ptr(std::runtime_error(message)));
}

} // namespace zembra

#pragma once

#include <gtest/gtest.h>

// Repeats `step` until `done()` holds, at most `limit` times, so that a wait which never ends fails the test,
// naming `what` it waited for, instead of hanging it.
template <typename Done, typename Step>
testing::AssertionResult stepUntil(Done&& done, Step&& step, const char* what, int limit = 600) {
  for (int i = 0; i < limit && !done(); ++i)
    step();
  if (done())
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "still waiting for " << what << " after " << limit << " steps";
}

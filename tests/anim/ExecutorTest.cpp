/*
 * Exercises futures by themselves, then the executor that runs tasks on the main loop. A
 * FutureTask is completed once by its holder and tells its listeners; the executor hands such a
 * task to a submitted function and uses its completion to free a slot for the next. The tests turn
 * the loop by hand, so the states between submission and completion can be observed.
 */
#include "zembra/executor/Executor.h"

#include "AnimSupport.h"
#include "zembra/executor/FutureTask.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace animtest;
using zembra::Executor;
using zembra::Future;
using zembra::FutureTask;

// Whichever outcome comes first is final: the second call throws "already completed" and changes
// neither the state nor the counters. Both signals feed one counter, so 1 means a single
// announcement in total.
TEST(Futures, CompleteOnceAndAnnounceOnTheMatchingSignal) {
  struct Case {
    const char* name;
    std::function<void(FutureTask&)> first;
    std::function<void(FutureTask&)> second;
    int state;
  };
  const auto succeed = [](FutureTask& f) { f.succeed(7); };
  const auto succeedEmpty = [](FutureTask& f) { f.succeed(); };
  const auto fail = [](FutureTask& f) { f.fail("broken"); };
  const Case cases[] = {
      {"success then failure", succeed, fail, Future::STATE_SUCCEEDED},
      {"failure then success", fail, succeed, Future::STATE_FAILED},
      {"failure twice", fail, fail, Future::STATE_FAILED},
      {"success without a value is final too", succeedEmpty, succeed, Future::STATE_SUCCEEDED},
  };
  for (const auto& c : cases) {
    int completions = 0;
    auto task = std::make_shared<FutureTask>([&](Future&) { ++completions; });
    int announced = 0;
    task->succeeded().connect([&](const std::any&) { ++announced; });
    task->failed().connect([&](const std::exception_ptr&) { ++announced; });
    c.first(*task);
    EXPECT_EQ(errorOf([&] { c.second(*task); }), "already completed") << c.name;
    EXPECT_EQ(task->state(), c.state) << c.name;
    EXPECT_TRUE(task->isComplete());
    EXPECT_EQ(task->isSuccessful(), c.state == Future::STATE_SUCCEEDED);
    EXPECT_EQ(announced, 1) << c.name;
    EXPECT_EQ(completions, 1) << c.name;
  }
}

// The listener rethrows, and its error leaves fail() only after the completion callback has run.
// An owner that relies on that callback therefore still hears of the completion.
TEST(Futures, AFailingListenerStillLetsTheCompletionCallbackRun) {
  bool completed = false;
  auto task = std::make_shared<FutureTask>([&](Future&) { completed = true; });
  task->failed().connect([](const std::exception_ptr& e) { std::rethrow_exception(e); });
  EXPECT_EQ(errorOf([&] { task->fail("broken"); }), "broken");
  EXPECT_TRUE(completed);
}

// The wrapper turns an exception into a failure of the task, so handler(-1) returns normally.
// handler(2) then finds the task complete and is dropped before the function runs, which keeps the
// count at 2.
TEST(Futures, MonitoredCallbackFailsTheTaskOrIsIgnoredOnceComplete) {
  auto task = std::make_shared<FutureTask>();
  int calls = 0;
  auto handler = task->monitoredCallback(std::function<void(int)>([&](int n) {
    ++calls;
    if (n < 0)
      throw std::runtime_error("negative");
  }));
  handler(1);
  handler(-1);
  EXPECT_EQ(task->state(), Future::STATE_FAILED);
  EXPECT_EQ(messageOf(task->error()), "negative");
  handler(2);
  EXPECT_EQ(calls, 2) << "a complete task ignores its handlers";

  // With false as second argument the wrapped function still runs on a complete task. As that task
  // can no longer fail, the exception passes through to the caller.
  auto inactive = task->monitoredCallback(std::function<void()>([] { throw std::runtime_error("late"); }), false);
  EXPECT_EQ(errorOf(inactive), "late") << "after completion an error goes to the caller";
}

class ExecutorTest : public ::testing::Test, public LoopFixture {};

// Because submit only queues, a caller can connect its listeners to the returned future without
// missing the outcome.
TEST_F(ExecutorTest, NothingRunsInsideSubmit) {
  auto exec = Executor::create();
  bool ran = false;
  auto future = exec->submit([&](const std::shared_ptr<FutureTask>& f) {
    ran = true;
    f->succeed(1);
  });
  EXPECT_FALSE(ran);
  int value = 0;
  future->succeeded().connect([&](const std::any& v) { value = std::any_cast<int>(v); });
  loop.advance(0.001);
  EXPECT_TRUE(ran);
  EXPECT_EQ(value, 1);
}

// With a cap of 2, five tasks start as 2, then 3 after the first success, then 5 after two more
// completions; failure frees a slot just as success does. The first two need a turn of the loop,
// the later ones start inside the completing call.
TEST_F(ExecutorTest, CapLimitsTasksRunningAtOnce) {
  auto exec = Executor::create(2);
  std::vector<std::shared_ptr<FutureTask>> started;
  for (int i = 0; i < 5; ++i)
    exec->submit([&](const std::shared_ptr<FutureTask>& f) { started.push_back(f); });
  loop.advance(0.001);
  EXPECT_EQ(started.size(), 2u);
  loop.advance(0.001);
  EXPECT_EQ(started.size(), 2u) << "the timer keeps ticking but the cap holds";
  started[0]->succeed();
  EXPECT_EQ(started.size(), 3u) << "a completion starts the next task at once";
  EXPECT_EQ(exec->running(), 2u);
  started[1]->fail("no");
  started[2]->succeed();
  EXPECT_EQ(started.size(), 5u);
  EXPECT_EQ(exec->queued(), 0u);
  started[3]->succeed();
  started[4]->succeed();
  EXPECT_EQ(exec->running(), 0u);
}

TEST_F(ExecutorTest, ATaskThatThrowsFailsItsFuture) {
  auto exec = Executor::create(1);
  auto bad = exec->submit([](const std::shared_ptr<FutureTask>&) { throw std::runtime_error("task broke"); });
  // With a cap of 1 this task can run only if the throwing one gave its slot back.
  auto good = exec->submit([](const std::shared_ptr<FutureTask>& f) { f->succeed(); });
  std::string failure;
  bad->failed().connect([&](const std::exception_ptr& e) { failure = messageOf(e); });
  settle(*good);
  EXPECT_EQ(failure, "task broke");
  EXPECT_TRUE(good->isSuccessful());
}

TEST_F(ExecutorTest, ShutdownRefusesWorkAndTerminatesWhenIdle) {
  auto exec = Executor::create(1);
  std::shared_ptr<FutureTask> running;
  exec->submit([&](const std::shared_ptr<FutureTask>& f) { running = f; });
  int terminated = 0;
  exec->terminated.connect([&](Executor&) { ++terminated; });
  loop.advance(0.001);
  exec->shutdown();
  EXPECT_EQ(errorOf([&] { exec->submit([](const std::shared_ptr<FutureTask>&) {}); }),
            "Submission to a shutdown executor!");
  EXPECT_EQ(terminated, 0) << "a task still runs";
  // The last running task ends the executor from inside its own completion, with no turn of the
  // loop.
  running->succeed();
  EXPECT_EQ(terminated, 1);
  exec->shutdown();
  EXPECT_EQ(terminated, 1) << "announced once";
}

// The cap of 1 lets the first task hold the slot, so both others are still queued when shutdownNow
// comes. They end as cancelled, a state that fires neither signal, while the running task is left
// to finish and brings on termination.
TEST_F(ExecutorTest, ShutdownNowCancelsTheQueueWithoutAnnouncing) {
  auto exec = Executor::create(1);
  std::shared_ptr<FutureTask> running;
  exec->submit([&](const std::shared_ptr<FutureTask>& f) { running = f; });
  int queuedRuns = 0;
  std::vector<std::shared_ptr<Future>> queued;
  int announced = 0;
  for (int i = 0; i < 2; ++i) {
    queued.push_back(exec->submit([&](const std::shared_ptr<FutureTask>&) { ++queuedRuns; }));
    queued.back()->succeeded().connect([&](const std::any&) { ++announced; });
    queued.back()->failed().connect([&](const std::exception_ptr&) { ++announced; });
  }
  int terminated = 0;
  exec->terminated.connect([&](Executor&) { ++terminated; });
  loop.advance(0.001);
  const auto tasks = exec->shutdownNow();
  EXPECT_EQ(tasks.size(), 2u);
  for (const auto& f : queued)
    EXPECT_EQ(f->state(), Future::STATE_CANCELLED);
  EXPECT_EQ(terminated, 0);
  running->succeed();
  EXPECT_EQ(terminated, 1);
  // Further turns would start a task that had stayed in the queue.
  for (int i = 0; i < 5; ++i)
    loop.advance(0.001);
  EXPECT_EQ(queuedRuns, 0);
  EXPECT_EQ(announced, 0);
}

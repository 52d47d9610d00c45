#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace room {

// The service's time: a steady clock for its timers and the calendar time that connection proofs are stamped with.
class Clock {
public:
  virtual ~Clock() = default;
  virtual std::int64_t steadyMs() const = 0;
  virtual std::int64_t unixSeconds() const = 0;
};

class SystemClock : public Clock {
public:
  std::int64_t steadyMs() const override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
  std::int64_t unixSeconds() const override {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  }
};

// Time that moves only when told, starting at the real calendar time so that real clients' proofs still fit.
// Atomic so that a test thread may move it while the service's thread reads it.
class ManualClock : public Clock {
public:
  ManualClock() : unixStart_(SystemClock().unixSeconds()) {}
  std::int64_t steadyMs() const override { return ms_.load(); }
  std::int64_t unixSeconds() const override { return unixStart_ + ms_.load() / 1000; }
  void advance(std::int64_t ms) { ms_ += ms; }

private:
  std::atomic<std::int64_t> ms_{0};
  std::int64_t unixStart_;
};

} // namespace room

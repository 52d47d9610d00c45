#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// A call a Juggler makes `delay` seconds after it is added, `repeatCount` times in all (0: until removed),
// one delay apart. Delays are kept in whole microseconds so that sums of delays compare exactly.
class DelayedCall {
public:
  DelayedCall(std::function<void()> call, double delay);

  double delay() const { return static_cast<double>(delayUs_) / 1e6; }
  int repeatCount() const { return repeatCount_; }
  void setRepeatCount(int count) { repeatCount_ = count; }
  // True once the last repetition has been made.
  bool isComplete() const { return complete_; }

private:
  friend class Juggler;
  std::function<void()> call_;
  std::int64_t delayUs_;
  int repeatCount_ = 1;
  bool complete_ = false;
};

} // namespace engine

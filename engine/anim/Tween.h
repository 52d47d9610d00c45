#pragma once

#include "engine/anim/Animatable.h"
#include "engine/anim/Transitions.h"
#include "engine/anim/TweenTarget.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

enum class TweenProperty { X, Y, ScaleX, ScaleY, Rotation, Alpha };

// Moves properties of a target from the values they have when the tween starts (after its delay) to end
// values over `time` seconds along a transition. Runs once by default; a repeat count of 0 repeats for ever,
// and with `reverse` every second run goes backwards. When the last run ends the tween dispatches the clock's
// removal event, then calls onComplete; a Juggler then starts `nextTween`.
class Tween : public Animatable {
public:
  // The target may be null when only custom setters are animated.
  Tween(std::shared_ptr<TweenTarget> target, double time, Transition transition = transitions::linear);

  void animate(TweenProperty property, double endValue);
  void animate(std::function<double()> get, std::function<void(double)> set, double endValue);
  void moveTo(double x, double y);
  void scaleTo(double scale);
  void fadeTo(double alpha);
  void rotateTo(double radians);

  void advanceTime(double seconds) override;

  bool isComplete() const { return currentTime_ >= totalTime_ && repeatCount_ == 1; }
  const std::shared_ptr<TweenTarget>& target() const { return target_; }
  double totalTime() const { return totalTime_; }
  // Negative while the delay runs.
  double currentTime() const { return currentTime_; }
  // The transition's value at the current time.
  double progress() const { return progress_; }

  Transition transition() const { return transition_; }
  void setTransition(Transition transition) { transition_ = transition; }
  void setTransition(std::string_view name) { transition_ = transitions::byName(name); }
  double delay() const { return delay_; }
  void setDelay(double seconds);
  int repeatCount() const { return repeatCount_; }
  void setRepeatCount(int count) { repeatCount_ = count; }
  double repeatDelay() const { return repeatDelay_; }
  void setRepeatDelay(double seconds) { repeatDelay_ = seconds; }
  bool reverse() const { return reverse_; }
  void setReverse(bool reverse) { reverse_ = reverse; }

  std::function<void()> onStart;
  std::function<void()> onUpdate;
  std::function<void()> onRepeat;
  std::function<void()> onComplete;
  std::shared_ptr<Tween> nextTween;

private:
  struct Channel {
    std::function<double()> get;
    std::function<void(double)> set;
    double start = 0;
    double end = 0;
    bool started = false;
  };
  // One step that stops at the end of a run; returns the seconds left over for the next run.
  double advanceRun(double seconds);

  std::shared_ptr<TweenTarget> target_;
  double totalTime_;
  Transition transition_;
  std::vector<Channel> channels_;
  double currentTime_ = 0;
  double progress_ = 0;
  double delay_ = 0;
  double repeatDelay_ = 0;
  int repeatCount_ = 1;
  int currentCycle_ = -1;
  bool reverse_ = false;
};

} // namespace engine

/*
 * Drives a set of getter and setter pairs from their first-read values to end values as time
 * passes. Named properties and custom setters both become such channels, so one loop serves them
 * all. Time starts below zero when there is a delay, and advanceTime feeds it to advanceRun one
 * run at a time. The cycle counter starts at -1, which marks a tween that has not begun.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
// Keeps the ratio finite for a tween of no length.
constexpr double kShortestTime = 0.0001;
} // namespace

Tween::Tween(std::shared_ptr<TweenTarget> target, double time, Transition transition)
    : target_(std::move(target)), totalTime_(std::max(kShortestTime, time)), transition_(transition) {}

void Tween::animate(TweenProperty property, double endValue) {
  if (!target_)
    throw std::invalid_argument("Tween without a target cannot animate a property");
  // The channels hold a plain pointer, which stays valid because target_ owns the object for as
  // long as the tween lives.
  TweenTarget* t = target_.get();
  switch (property) {
  case TweenProperty::X:
    animate([t] { return t->x(); }, [t](double v) { t->setX(v); }, endValue);
    break;
  case TweenProperty::Y:
    animate([t] { return t->y(); }, [t](double v) { t->setY(v); }, endValue);
    break;
  case TweenProperty::ScaleX:
    animate([t] { return t->scaleX(); }, [t](double v) { t->setScaleX(v); }, endValue);
    break;
  case TweenProperty::ScaleY:
    animate([t] { return t->scaleY(); }, [t](double v) { t->setScaleY(v); }, endValue);
    break;
  case TweenProperty::Rotation:
    animate([t] { return t->rotation(); }, [t](double v) { t->setRotation(v); }, endValue);
    break;
  case TweenProperty::Alpha:
    animate([t] { return t->alpha(); }, [t](double v) { t->setAlpha(v); }, endValue);
    break;
  }
}

void Tween::animate(std::function<double()> get, std::function<void(double)> set, double endValue) {
  // The start value of 0 is a placeholder until the first step after the delay reads the real one.
  channels_.push_back({std::move(get), std::move(set), 0, endValue, false});
}

void Tween::moveTo(double x, double y) {
  animate(TweenProperty::X, x);
  animate(TweenProperty::Y, y);
}

void Tween::scaleTo(double scale) {
  animate(TweenProperty::ScaleX, scale);
  animate(TweenProperty::ScaleY, scale);
}

void Tween::fadeTo(double alpha) {
  animate(TweenProperty::Alpha, alpha);
}

void Tween::rotateTo(double radians) {
  animate(TweenProperty::Rotation, radians);
}

void Tween::setDelay(double seconds) {
  // Swaps the old delay for the new one and keeps the time already passed: 2 seconds gives -2 from
  // a fresh tween, and changing it to 0.5 gives -0.5.
  currentTime_ += delay_ - seconds;
  delay_ = seconds;
}

void Tween::advanceTime(double seconds) {
  // A long frame may span several runs of a repeating tween; each run ends exactly, the rest goes on.
  while (seconds > 0)
    seconds = advanceRun(seconds);
}

double Tween::advanceRun(double seconds) {
  // The exact comparison works because std::min below stores totalTime_ itself at the end of a
  // run.
  if (repeatCount_ == 1 && currentTime_ == totalTime_)
    return 0;
  const double previousTime = currentTime_;
  const double restTime = totalTime_ - currentTime_;
  // With a total of 1, a current time of 0.75 and a step of 0.5, 0.25 finishes this run and 0.25
  // carries over.
  const double carryOver = seconds > restTime ? seconds - restTime : 0.0;
  currentTime_ = std::min(totalTime_, currentTime_ + seconds);
  // Still waiting, so no channel is read or set; the whole step went into the delay.
  if (currentTime_ <= 0)
    return 0;

  // Repeats have a cycle of 0 or more, so onStart is not called for them.
  if (currentCycle_ < 0 && previousTime <= 0) {
    ++currentCycle_;
    if (onStart)
      onStart();
  }

  const double ratio = currentTime_ / totalTime_;
  // Cycles count from 0, so the odd ones run backwards along the same curve.
  const bool reversed = reverse_ && currentCycle_ % 2 == 1;
  progress_ = transition_(reversed ? 1.0 - ratio : ratio);
  for (auto& c : channels_) {
    // Read once and kept, so each repeat starts from the same value rather than from where the
    // last run ended.
    if (!c.started) {
      c.start = c.get();
      c.started = true;
    }
    c.set(c.start + (c.end - c.start) * progress_);
  }
  if (onUpdate)
    onUpdate();

  if (previousTime < totalTime_ && currentTime_ >= totalTime_) {
    if (repeatCount_ != 1) {
      // The wait between runs is negative time, just like the first delay.
      currentTime_ = -repeatDelay_;
      ++currentCycle_;
      // A count of 3 falls to 1 after two runs, so the third one completes; 0 stays 0 and goes on.
      if (repeatCount_ > 1)
        --repeatCount_;
      if (onRepeat)
        onRepeat();
    } else {
      // Taken first: onComplete may reset this tween or give it a new handler.
      auto complete = onComplete;
      dispatchRemoveFromJuggler();
      if (complete)
        complete();
      // Ends the loop in advanceTime: time left over after the last run is dropped, not passed to
      // nextTween.
      return 0;
    }
  }
  return carryOver;
}

} // namespace engine

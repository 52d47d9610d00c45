#include "engine/anim/Juggler.h"

#include "engine/anim/Tween.h"
#include "engine/core/Trace.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace engine {

namespace {
// Ids are unique across clocks, so an id given to the wrong clock removes nothing.
std::uint32_t lastId = 0;
std::uint32_t nextId() {
  if (++lastId == 0)
    ++lastId;
  return lastId;
}
} // namespace

Juggler::~Juggler() {
  for (auto& e : objects_)
    if (e.object)
      e.object->removeFromJuggler.disconnect({this, 0});
}

void Juggler::advanceTime(double seconds) {
  const std::int64_t endUs = nowUs_ + std::llround(seconds * 1e6);
  ++advancing_;
  fireDueCalls(endUs, nextOrder_);
  nowUs_ = endUs;
  const std::size_t count = objects_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A copy: the object may be removed from this clock, and lose its last other owner, while it advances.
    std::shared_ptr<Animatable> object = objects_[i].object;
    if (object)
      runGuarded([&] { object->advanceTime(seconds); });
  }
  if (--advancing_ == 0)
    std::erase_if(objects_, [](const Entry& e) { return !e.object; });
}

void Juggler::fireDueCalls(std::int64_t endUs, std::uint64_t orderLimit) {
  for (;;) {
    auto next = calls_.end();
    for (auto it = calls_.begin(); it != calls_.end(); ++it)
      if (it->order < orderLimit && it->dueUs <= endUs &&
          (next == calls_.end() || std::tie(it->dueUs, it->order) < std::tie(next->dueUs, next->order)))
        next = it;
    if (next == calls_.end())
      return;
    nowUs_ = next->dueUs;
    const std::shared_ptr<DelayedCall> call = next->call;
    if (next->remaining == 1) {
      call->complete_ = true;
      calls_.erase(next);
    } else {
      if (next->remaining > 1)
        --next->remaining;
      // At least a microsecond, so that an endless repetition cannot hold the frame.
      next->dueUs += std::max<std::int64_t>(1, call->delayUs_);
    }
    // A copy: the call may drop itself, and with it the function, while it runs.
    const std::function<void()> fn = call->call_;
    runGuarded(fn);
  }
}

std::uint32_t Juggler::add(std::shared_ptr<Animatable> object) {
  if (!object)
    return 0;
  for (const auto& e : objects_)
    if (e.object == object)
      return e.id;
  const std::uint32_t id = nextId();
  Animatable* raw = object.get();
  raw->removeFromJuggler.connect({this, 0}, [this, raw] { onRemoveRequest(raw); });
  objects_.push_back({id, std::move(object)});
  return id;
}

std::uint32_t Juggler::add(std::shared_ptr<DelayedCall> call) {
  if (!call)
    return 0;
  for (const auto& s : calls_)
    if (s.call == call)
      return s.id;
  const std::uint32_t id = nextId();
  call->complete_ = false;
  const int remaining = call->repeatCount_;
  const std::int64_t dueUs = nowUs_ + call->delayUs_;
  calls_.push_back({id, std::move(call), dueUs, nextOrder_++, remaining});
  return id;
}

bool Juggler::contains(const Animatable* object) const {
  return std::any_of(objects_.begin(), objects_.end(), [&](const Entry& e) { return e.object.get() == object; });
}

bool Juggler::contains(const DelayedCall* call) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Scheduled& s) { return s.call.get() == call; });
}

void Juggler::release(std::vector<Entry>::iterator entry) {
  entry->object->removeFromJuggler.disconnect({this, 0});
  if (advancing_ > 0)
    entry->object.reset();
  else
    objects_.erase(entry);
}

void Juggler::remove(const Animatable* object) {
  if (!object)
    return;
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](const Entry& e) { return e.object.get() == object; });
  if (it != objects_.end())
    release(it);
}

void Juggler::remove(const DelayedCall* call) {
  std::erase_if(calls_, [&](const Scheduled& s) { return s.call.get() == call; });
}

bool Juggler::removeByID(std::uint32_t id) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](const Entry& e) { return e.object && e.id == id; });
  if (it != objects_.end()) {
    release(it);
    return true;
  }
  return std::erase_if(calls_, [&](const Scheduled& s) { return s.id == id; }) > 0;
}

void Juggler::removeTweens(const TweenTarget* target) {
  if (!target)
    return;
  for (auto it = objects_.begin(); it != objects_.end();) {
    const auto* tween = dynamic_cast<const Tween*>(it->object.get());
    if (tween && tween->target().get() == target) {
      const bool erases = advancing_ == 0;
      release(it);
      if (erases)
        continue;
    }
    ++it;
  }
}

bool Juggler::containsTweens(const TweenTarget* target) const {
  return target && std::any_of(objects_.begin(), objects_.end(), [&](const Entry& e) {
           const auto* tween = dynamic_cast<const Tween*>(e.object.get());
           return tween && tween->target().get() == target;
         });
}

void Juggler::purge() {
  for (auto& e : objects_)
    if (e.object) {
      e.object->removeFromJuggler.disconnect({this, 0});
      e.object.reset();
    }
  if (advancing_ == 0)
    objects_.clear();
  calls_.clear();
}

void Juggler::onRemoveRequest(Animatable* object) {
  remove(object);
  auto* tween = dynamic_cast<Tween*>(object);
  if (tween && tween->isComplete() && tween->nextTween)
    add(tween->nextTween);
}

std::optional<double> Juggler::nextCallIn() const {
  if (calls_.empty())
    return std::nullopt;
  std::int64_t due = calls_.front().dueUs;
  for (const Scheduled& s : calls_)
    due = std::min(due, s.dueUs);
  return static_cast<double>(std::max<std::int64_t>(0, due - nowUs_)) / 1e6;
}

double Juggler::quietFor() const {
  double quiet = nextCallIn().value_or(std::numeric_limits<double>::infinity());
  for (const Entry& e : objects_)
    if (e.object && (quiet = std::min(quiet, e.object->quietFor())) == 0)
      break;
  return quiet;
}

std::uint32_t Juggler::delayCall(std::function<void()> call, double delay) {
  return add(std::make_shared<DelayedCall>(std::move(call), delay));
}

std::uint32_t Juggler::repeatCall(std::function<void()> call, double interval, int repeatCount) {
  auto delayed = std::make_shared<DelayedCall>(std::move(call), interval);
  delayed->setRepeatCount(repeatCount);
  return add(std::move(delayed));
}

std::uint32_t Juggler::tween(std::shared_ptr<TweenTarget> target, double time, const TweenProps& props) {
  auto tween = std::make_shared<Tween>(std::move(target), time, props.transition);
  const std::pair<const std::optional<double>&, TweenProperty> ends[] = {
      {props.x, TweenProperty::X},
      {props.y, TweenProperty::Y},
      {props.scaleX, TweenProperty::ScaleX},
      {props.scaleY, TweenProperty::ScaleY},
      {props.rotation, TweenProperty::Rotation},
      {props.alpha, TweenProperty::Alpha},
  };
  for (const auto& [end, property] : ends)
    if (end)
      tween->animate(property, *end);
  tween->setDelay(props.delay);
  tween->setRepeatCount(props.repeatCount);
  tween->setReverse(props.reverse);
  tween->onStart = props.onStart;
  tween->onUpdate = props.onUpdate;
  tween->onComplete = props.onComplete;
  return add(std::move(tween));
}

} // namespace engine

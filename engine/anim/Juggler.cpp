/*
 * Keeps time in whole microseconds and, on each advance, first fires the delayed calls that have
 * come due, then moves the held objects. A call's data sits in a slot of calls_, while its place
 * in time travels separately through the heap dues_, or through deferred_ when the running advance
 * must pass it over. While advancing_ is above zero, object entries are emptied instead of erased
 * and their pointers parked in released_, so the loop's indices hold. Objects ask to leave through
 * removeFromJuggler, which ends in onRemoveRequest and may start a follow-up tween.
 */
#include "engine/anim/Juggler.h"

#include "engine/anim/Tween.h"
#include "engine/core/Microseconds.h"
#include "engine/core/Trace.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace engine {

namespace {
// Ids are unique across clocks, so an id given to the wrong clock removes nothing.
std::uint32_t lastId = 0;
std::uint32_t nextId() {
  // Zero is skipped when the counter wraps, because add returns 0 for a null argument and an id of
  // 0 marks a free slot.
  if (++lastId == 0)
    ++lastId;
  return lastId;
}
} // namespace

// The handlers connected in add capture this clock, so an object that outlives it through another
// owner must not keep one.
Juggler::~Juggler() {
  for (auto& e : objects_)
    if (e.object)
      e.object->removeFromJuggler.disconnect({this, 0});
}

void Juggler::advanceTime(double seconds) {
  // With nowUs_ at 1,000,000 and 0.5 seconds to go, endUs is 1,500,000; whole numbers keep long
  // sums of delays from drifting.
  const std::int64_t endUs = nowUs_ + microseconds(seconds);
  // A counter rather than a flag: if a handler advances this clock again, the inner advance must
  // not compact the entries that the outer loop is still indexing.
  ++advancing_;
  // Most frames of most clocks make no call.
  if (!dues_.empty() && dues_.front().dueUs <= endUs)
    fireDueCalls(endUs, nextOrder_);
  // The calls left nowUs_ at the due time of the last one, so it is set to the end of the step
  // before the objects move.
  nowUs_ = endUs;
  // The count is taken once, so objects appended during the loop, such as a follow-up tween, wait
  // for the next advance.
  const std::size_t count = objects_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The object may be removed from this clock, and lose its last other owner, while it advances: the clock
    // then keeps it in released_ until the advance ends.
    Animatable* object = objects_[i].object.get();
    if (object)
      runGuarded([&] { object->advanceTime(seconds); });
  }
  if (--advancing_ == 0) {
    // Drops the entries that removals emptied during the loop; the order of the rest is kept.
    std::erase_if(objects_, [](const Entry& e) { return !e.object; });
    if (!released_.empty()) {
      // Moved out first: a released object's destructor may call this clock.
      const std::vector<std::shared_ptr<Animatable>> gone = std::move(released_);
      released_.clear();
    }
  }
}

namespace {
// The order of the calls' heap: the later call sinks.
constexpr auto heapOrder = [](const auto& a, const auto& b) {
  // The standard heap keeps its greatest element in front, so comparing with > brings the earliest
  // there. Of two calls due at 500, the one with order 3 fires before the one with order 7.
  return std::tie(a.dueUs, a.order) > std::tie(b.dueUs, b.order);
};
} // namespace

// Places with an order at or above orderLimit were scheduled after the advance began. They are set
// aside in deferred_, since pushing them straight back would bring them to the front again and the
// loop would not end.
void Juggler::fireDueCalls(std::int64_t endUs, std::uint64_t orderLimit) {
  while (!dues_.empty() && dues_.front().dueUs <= endUs) {
    std::pop_heap(dues_.begin(), dues_.end(), heapOrder);
    Due due = dues_.back();
    dues_.pop_back();
    if (due.order >= orderLimit) {
      deferred_.push_back(due);
      continue;
    }
    // The clock stands at the call's own due time while it runs. A call due at 300,000 that
    // schedules another 0.2 seconds later gets 500,000, even if the advance ends at 1,000,000.
    // That new call waits for the next advance, where nowUs_ steps back to 500,000 to run it.
    nowUs_ = due.dueUs;
    Scheduled& held = calls_[due.slot];
    // The call runs from copies (moved out when it was the last repetition): it may add calls, which moves the
    // slots, or remove itself or others, and with them their functions, while it runs.
    std::shared_ptr<DelayedCall> call;
    InlineCall fn;
    if (held.remaining == 1) {
      // Moved out, the slot is left empty and only needs its id cleared to be free.
      call = std::move(held.call);
      fn = std::move(held.fn);
      // The slot is freed before the call runs, so a call that adds itself again from its own
      // function is scheduled anew instead of being found as already held.
      held.id = 0;
      freeSlots_.push_back(due.slot);
      if (call)
        call->complete_ = true;
    } else {
      // A count of 3 goes to 2, then 1, and the third run takes the branch above. A count of 0 is
      // left alone and so repeats without end.
      if (held.remaining > 1)
        --held.remaining;
      call = held.call;
      if (!call)
        fn = held.fn;
      // At least a microsecond, so that an endless repetition cannot hold the frame.
      due.dueUs += std::max<std::int64_t>(1, held.delayUs);
      // Back in the heap before the call runs, so that a call removing itself finds its place
      // there. It keeps its old order, so it can fire again in this advance: an interval of
      // 100,000 in a step from 0 to 350,000 fires at 100,000, 200,000 and 300,000.
      dues_.push_back(due);
      std::push_heap(dues_.begin(), dues_.end(), heapOrder);
    }
    if (call)
      runGuarded(call->call_);
    else
      runGuarded(fn);
  }
  for (const Due& due : deferred_) {
    dues_.push_back(due);
    std::push_heap(dues_.begin(), dues_.end(), heapOrder);
  }
  deferred_.clear();
}

// An object already held keeps its id and is not connected twice. One removed earlier in the
// running advance no longer matches its emptied entry, so it gets a new entry and id.
std::uint32_t Juggler::add(std::shared_ptr<Animatable> object) {
  if (!object)
    return 0;
  for (const auto& e : objects_)
    if (e.object == object)
      return e.id;
  const std::uint32_t id = nextId();
  Animatable* raw = object.get();
  // The handler captures the plain pointer; a shared one would make the object own itself through
  // its own event.
  raw->removeFromJuggler.connect({this, 0}, [this, raw] { onRemoveRequest(raw); });
  objects_.push_back({id, std::move(object)});
  return id;
}

std::uint32_t Juggler::add(std::shared_ptr<DelayedCall> call) {
  if (!call)
    return 0;
  if (const auto held = findCall([&](const Scheduled& s) { return s.call == call; }))
    return calls_[*held].id;
  call->complete_ = false;
  const std::int64_t delayUs = call->delayUs_;
  // Repetitions are counted down in the slot, not in the call, so the same call can be added again
  // later with its full count.
  const int repeatCount = call->repeatCount_;
  return schedule(std::move(call), {}, delayUs, repeatCount);
}

std::uint32_t Juggler::schedule(std::shared_ptr<DelayedCall>&& call, InlineCall&& fn, std::int64_t delayUs,
                                int repeatCount) {
  // This index is right for a newly appended slot; otherwise the most recently freed slot replaces
  // it.
  std::uint32_t slot = static_cast<std::uint32_t>(calls_.size());
  if (freeSlots_.empty()) {
    calls_.emplace_back();
  } else {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  }
  const std::uint32_t id = nextId();
  // Field by field: a free slot is already empty, so nothing is built and moved twice.
  Scheduled& held = calls_[slot];
  held.id = id;
  held.call = std::move(call);
  held.fn = std::move(fn);
  held.delayUs = delayUs;
  held.remaining = repeatCount;
  // Counts from nowUs_, which inside a running call is that call's due time, not the end of the
  // frame.
  dues_.push_back({nowUs_ + delayUs, nextOrder_++, slot});
  std::push_heap(dues_.begin(), dues_.end(), heapOrder);
  return id;
}

// Free slots are skipped before the predicate sees them; otherwise looking for id 0 would match
// one.
template <typename Pred> std::optional<std::uint32_t> Juggler::findCall(Pred matches) const {
  for (std::uint32_t slot = 0; slot < calls_.size(); ++slot)
    if (calls_[slot].id != 0 && matches(calls_[slot]))
      return slot;
  return std::nullopt;
}

// A held call has one place, in deferred_ or in dues_. Erasing from the middle breaks the heap
// order, so the heap is rebuilt, but only when something was erased from it.
void Juggler::dropCall(std::uint32_t slot) {
  calls_[slot] = {};
  freeSlots_.push_back(slot);
  const auto atSlot = [slot](const Due& due) { return due.slot == slot; };
  if (std::erase_if(deferred_, atSlot) == 0 && std::erase_if(dues_, atSlot) > 0)
    std::make_heap(dues_.begin(), dues_.end(), heapOrder);
}

bool Juggler::contains(const Animatable* object) const {
  return std::any_of(objects_.begin(), objects_.end(), [&](const Entry& e) { return e.object.get() == object; });
}

bool Juggler::contains(const DelayedCall* call) const {
  // Calls made by delayCall and repeatCall have an empty `call`, so a null argument would match
  // them without this check.
  return call && findCall([&](const Scheduled& s) { return s.call.get() == call; });
}

// Needs an entry whose object is still set. The disconnect comes first because the pointer is
// moved away or erased afterwards.
void Juggler::release(std::vector<Entry>::iterator entry) {
  entry->object->removeFromJuggler.disconnect({this, 0});
  if (advancing_ > 0)
    released_.push_back(std::move(entry->object));
  else
    objects_.erase(entry);
}

// Null is turned away because it would match an entry emptied during an advance, which release
// cannot handle.
void Juggler::remove(const Animatable* object) {
  if (!object)
    return;
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](const Entry& e) { return e.object.get() == object; });
  if (it != objects_.end())
    release(it);
}

void Juggler::remove(const DelayedCall* call) {
  if (!call)
    return;
  if (const auto held = findCall([&](const Scheduled& s) { return s.call.get() == call; }))
    dropCall(*held);
}

bool Juggler::removeByID(std::uint32_t id) {
  // An emptied entry keeps its id until the advance ends, hence the test of e.object. Objects and
  // calls draw ids from one counter, so one id can be looked up in both lists.
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](const Entry& e) { return e.object && e.id == id; });
  if (it != objects_.end()) {
    release(it);
    return true;
  }
  const auto held = findCall([&](const Scheduled& s) { return s.id == id; });
  if (held)
    dropCall(*held);
  return held.has_value();
}

// A null target would match tweens that animate custom setters alone, so it removes nothing.
void Juggler::removeTweens(const TweenTarget* target) {
  if (!target)
    return;
  for (auto it = objects_.begin(); it != objects_.end();) {
    // The cast gives null both for objects that are not tweens and for emptied entries.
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
      if (advancing_ > 0)
        released_.push_back(std::move(e.object));
      else
        e.object.reset();
    }
  if (advancing_ == 0)
    objects_.clear();
  // These four go together: freeSlots_, dues_ and deferred_ hold indices into calls_. A call that
  // is running now is unaffected, as it runs from copies, and nextOrder_ is kept so that calls it
  // makes next are still deferred.
  calls_.clear();
  freeSlots_.clear();
  dues_.clear();
  deferred_.clear();
}

// A tween removed before its end does not start its nextTween. A finished one dispatches this
// request before its onComplete, so isComplete still holds here even if that handler resets the
// tween.
void Juggler::onRemoveRequest(Animatable* object) {
  remove(object);
  auto* tween = dynamic_cast<Tween*>(object);
  if (tween && tween->isComplete() && tween->nextTween)
    add(tween->nextTween);
}

std::optional<double> Juggler::nextCallIn() const {
  if (dues_.empty() && deferred_.empty())
    return std::nullopt;
  // The heap's front is its earliest place, but deferred_ is in no useful order and is searched in
  // full. A deferred call may already be overdue, with due 500,000 at time 1,000,000, and then the
  // answer is 0.
  std::int64_t due = dues_.empty() ? deferred_.front().dueUs : dues_.front().dueUs;
  for (const Due& d : deferred_)
    due = std::min(due, d.dueUs);
  return static_cast<double>(std::max<std::int64_t>(0, due - nowUs_)) / 1e6;
}

double Juggler::quietFor() const {
  double quiet = nextCallIn().value_or(std::numeric_limits<double>::infinity());
  // Nothing can be lower than 0, so the search stops at the first moving object.
  for (const Entry& e : objects_)
    if (e.object && (quiet = std::min(quiet, e.object->quietFor())) == 0)
      break;
  return quiet;
}

std::uint32_t Juggler::delayCall(InlineCall call, double delay) {
  return schedule(nullptr, std::move(call), microseconds(delay), 1);
}

std::uint32_t Juggler::repeatCall(InlineCall call, double interval, int repeatCount) {
  return schedule(nullptr, std::move(call), microseconds(interval), repeatCount);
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
  // Properties left unset get no channel and stay free for other tweens. With a null target, the
  // first one that is set makes animate throw.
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

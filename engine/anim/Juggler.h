#pragma once

#include "engine/anim/Animatable.h"
#include "engine/anim/DelayedCall.h"
#include "engine/anim/InlineCall.h"
#include "engine/anim/Transitions.h"
#include "engine/anim/TweenTarget.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

// What Juggler::tween sets up: the end values of the named properties, and the tween's options.
struct TweenProps {
  std::optional<double> x{};
  std::optional<double> y{};
  std::optional<double> scaleX{};
  std::optional<double> scaleY{};
  std::optional<double> rotation{};
  std::optional<double> alpha{};
  double delay = 0;
  Transition transition = transitions::linear;
  int repeatCount = 1;
  bool reverse = false;
  std::function<void()> onStart{};
  std::function<void()> onUpdate{};
  std::function<void()> onComplete{};
};

// The animation clock. Each frame it makes its due delayed calls, in order of due time and then of scheduling,
// then advances its objects in the order they were added, each as one dispatch (an escaping error is traced as
// "Uncaught: <message>"). An object or call added during an advance is first considered on the next one;
// removing anything during an advance is safe. A delayed call made from inside a delayed call counts its delay
// from the due time of the call that made it, so chains of delays land exactly where their sums say.
//
// The clock holds its objects strongly until they finish, are removed or dispatch the removal event (a movie
// does when it leaves the stage), so an object is never freed while it is being advanced; it holds no reference
// that points back, so a dropped object is freed with its last owner. A Juggler is itself animatable: a nested
// juggler advances with its parent, and is let go when it dispatches the removal event.
class Juggler : public Animatable {
public:
  Juggler() = default;
  ~Juggler() override;

  void advanceTime(double seconds) override;

  // Every add returns an id for removeByID; adding what the clock already holds returns the id it has.
  std::uint32_t add(std::shared_ptr<Animatable> object);
  std::uint32_t add(std::shared_ptr<DelayedCall> call);
  bool contains(const Animatable* object) const;
  bool contains(const DelayedCall* call) const;
  void remove(const Animatable* object);
  void remove(const DelayedCall* call);
  // Returns whether the id was held.
  bool removeByID(std::uint32_t id);
  // Removes every tween of the target held directly by this clock.
  void removeTweens(const TweenTarget* target);
  bool containsTweens(const TweenTarget* target) const;
  // Removes everything.
  void purge();

  std::uint32_t delayCall(InlineCall call, double delay);
  // `repeatCount` calls `interval` seconds apart, the first after one interval; 0 repeats until removed.
  std::uint32_t repeatCall(InlineCall call, double interval, int repeatCount = 0);
  std::uint32_t tween(std::shared_ptr<TweenTarget> target, double time, const TweenProps& props);

  // Seconds until the earliest held delayed call is due (0 when one is due already), or none when no call is
  // held. A headless run advances by exactly this much, so it fires every call at its own time without frames.
  std::optional<double> nextCallIn() const;
  // Until the next due call, or 0 while an object it holds moves; infinite when nothing is held.
  double quietFor() const override;

  // Seconds this clock has advanced.
  double elapsedTime() const { return static_cast<double>(nowUs_) / 1e6; }

private:
  struct Entry {
    std::uint32_t id;
    std::shared_ptr<Animatable> object;
  };
  // A delayed call: one added from outside (`call`), or one made by delayCall or repeatCall, which keeps its
  // function itself (`fn`) and is made without an object of its own. Id 0 marks a free slot.
  struct Scheduled {
    std::uint32_t id = 0;
    std::shared_ptr<DelayedCall> call;
    InlineCall fn;
    std::int64_t delayUs = 0;
    int remaining = 0;
  };
  // A held call's place in time: its due time, then its order of scheduling, and its slot in calls_.
  struct Due {
    std::int64_t dueUs;
    std::uint64_t order;
    std::uint32_t slot;
  };

  std::uint32_t schedule(std::shared_ptr<DelayedCall>&& call, InlineCall&& fn, std::int64_t delayUs, int repeatCount);
  void fireDueCalls(std::int64_t endUs, std::uint64_t orderLimit);
  // The slot of a held call, or none.
  template <typename Pred> std::optional<std::uint32_t> findCall(Pred matches) const;
  // Lets go of the call in `slot` and of its place in time.
  void dropCall(std::uint32_t slot);
  void onRemoveRequest(Animatable* object);
  // Lets go of one entry; while advancing the slot is only emptied so that indices stay valid.
  void release(std::vector<Entry>::iterator entry);

  std::vector<Entry> objects_;
  // Objects let go during an advance, kept until it ends: the advance runs them by plain pointer.
  std::vector<std::shared_ptr<Animatable>> released_;
  std::vector<Scheduled> calls_;
  std::vector<std::uint32_t> freeSlots_;
  // A heap of the held calls' places, the earliest first.
  std::vector<Due> dues_;
  // Places an advance passed over because their calls were made during it; back in the heap when it ends.
  std::vector<Due> deferred_;
  std::int64_t nowUs_ = 0;
  std::uint64_t nextOrder_ = 0;
  int advancing_ = 0;
};

} // namespace engine

#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

// A void() call as the animation clock keeps it: a callable of up to a few captures (or a whole std::function)
// is held in place, a larger one on the heap, so that a delayed call made every turn allocates nothing. Copies
// like std::function; an empty one, or one holding an empty std::function, throws std::bad_function_call when
// called.
class InlineCall {
public:
  static constexpr std::size_t kInlineSize = 48;

  InlineCall() = default;
  template <typename Fn, typename = std::enable_if_t<!std::is_same_v<std::decay_t<Fn>, InlineCall>>>
  // Implicit, as std::function's is: callers hand their lambdas straight to delayCall.
  InlineCall(Fn&& fn) {
    using Held = std::decay_t<Fn>;
    static_assert(std::is_copy_constructible_v<Held>, "a delayed call must be copyable, as a repetition runs a copy");
    if constexpr (fitsInline<Held>) {
      ::new (static_cast<void*>(buffer_)) Held(std::forward<Fn>(fn));
      ops_ = &inlineOps<Held>;
    } else {
      ::new (static_cast<void*>(buffer_)) Held*(new Held(std::forward<Fn>(fn)));
      ops_ = &heapOps<Held>;
    }
  }
  InlineCall(const InlineCall& other) : ops_(other.ops_) {
    if (ops_)
      ops_->copy(other.buffer_, buffer_);
  }
  InlineCall(InlineCall&& other) noexcept { take(other); }
  InlineCall& operator=(const InlineCall& other) {
    if (this != &other) {
      InlineCall copy(other);
      *this = std::move(copy);
    }
    return *this;
  }
  InlineCall& operator=(InlineCall&& other) noexcept {
    if (this != &other) {
      reset();
      take(other);
    }
    return *this;
  }
  ~InlineCall() { reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  void operator()() {
    if (!ops_)
      throw std::bad_function_call();
    ops_->call(buffer_);
  }
  void reset() {
    if (ops_ && ops_->destroy)
      ops_->destroy(buffer_);
    ops_ = nullptr;
  }

private:
  // Null `move` and `destroy` for a callable of plain bytes (most lambdas): it moves as a copy of the buffer and
  // needs no destruction.
  struct Ops {
    void (*call)(void* self);
    // Builds in `to` from `from`; a move also destroys what `from` held.
    void (*copy)(const void* from, void* to);
    void (*move)(void* from, void* to);
    void (*destroy)(void* self);
  };

  void take(InlineCall& other) noexcept {
    ops_ = other.ops_;
    if (!ops_)
      return;
    if (ops_->move)
      ops_->move(other.buffer_, buffer_);
    else
      std::memcpy(buffer_, other.buffer_, kInlineSize);
    other.ops_ = nullptr;
  }

  template <typename Held>
  static constexpr bool
      fitsInline = sizeof(Held) <= kInlineSize &&
                   alignof(Held) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<Held>;

  template <typename Held> static Held& held(void* self) { return *std::launder(static_cast<Held*>(self)); }
  template <typename Held> static const Held& held(const void* self) {
    return *std::launder(static_cast<const Held*>(self));
  }

  template <typename Held> static constexpr bool plainBytes = std::is_trivially_copyable_v<Held>;

  template <typename Held>
  static constexpr Ops inlineOps = {
      [](void* self) { held<Held>(self)(); },
      [](const void* from, void* to) { ::new (to) Held(held<Held>(from)); },
      plainBytes<Held> ? nullptr
                       : +[](void* from, void* to) {
                           ::new (to) Held(std::move(held<Held>(from)));
                           held<Held>(from).~Held();
                         },
      plainBytes<Held> ? nullptr : +[](void* self) { held<Held>(self).~Held(); },
  };
  // The buffer holds only the pointer, which moves as plain bytes.
  template <typename Held>
  static constexpr Ops heapOps = {
      [](void* self) { (*held<Held*>(self))(); },
      [](const void* from, void* to) { ::new (to) Held*(new Held(*held<Held*>(from))); },
      nullptr,
      [](void* self) { delete held<Held*>(self); },
  };

  // Zeroed, so that the plain-bytes move copies no indeterminate bytes past a small callable.
  alignas(std::max_align_t) unsigned char buffer_[kInlineSize] = {};
  const Ops* ops_ = nullptr;
};

} // namespace engine

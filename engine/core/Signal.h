#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

namespace engine {

// Identifies a listener so that it can be disconnected: std::function has no identity of its own.
// Use the owner's address plus a tag when one owner connects several different listeners.
struct ListenerKey {
  const void* owner = nullptr;
  int tag = 0;
  bool operator==(const ListenerKey&) const = default;
};

// Observer list. Listeners run in connection order; one key may be connected several times; disconnect
// removes every connection of a key; connects and disconnects made while dispatching apply after the
// dispatch; every listener runs even when one throws, and the first error is rethrown afterwards.
template <typename... Args> class Signal {
public:
  using Listener = std::function<void(Args...)>;

  void connect(ListenerKey key, Listener fn) { change({Op::Connect, key, std::move(fn)}); }
  // Connects a listener that nobody will disconnect by key; returns the key made for it.
  ListenerKey connect(Listener fn) {
    ListenerKey key{this, --nextAnonymous_};
    connect(key, std::move(fn));
    return key;
  }
  void disconnect(ListenerKey key) { change({Op::Disconnect, key, {}}); }
  void disconnectAll() { change({Op::Clear, {}, {}}); }
  bool has(ListenerKey key) const {
    for (const auto& s : slots_)
      if (s.key == key)
        return true;
    return false;
  }
  std::size_t size() const { return slots_.size(); }

  void emit(Args... args) {
    ++dispatching_;
    std::exception_ptr error;
    auto snapshot = slots_;
    for (auto& slot : snapshot) {
      try {
        slot.fn(args...);
      } catch (...) {
        if (!error)
          error = std::current_exception();
      }
    }
    if (--dispatching_ == 0)
      applyPending();
    if (error)
      std::rethrow_exception(error);
  }

private:
  enum class Op { Connect, Disconnect, Clear };
  struct Change {
    Op op;
    ListenerKey key;
    Listener fn;
  };
  struct Slot {
    ListenerKey key;
    Listener fn;
  };

  void change(Change c) {
    if (dispatching_ > 0)
      pending_.push_back(std::move(c));
    else
      apply(std::move(c));
  }
  void apply(Change c) {
    switch (c.op) {
    case Op::Connect:
      slots_.push_back({c.key, std::move(c.fn)});
      break;
    case Op::Disconnect:
      std::erase_if(slots_, [&](const Slot& s) { return s.key == c.key; });
      break;
    case Op::Clear:
      slots_.clear();
      break;
    }
  }
  void applyPending() {
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& c : pending)
      apply(std::move(c));
  }

  std::vector<Slot> slots_;
  std::vector<Change> pending_;
  int dispatching_ = 0;
  int nextAnonymous_ = 0;
};

} // namespace engine

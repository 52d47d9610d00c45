/*
 * Keeps a live and a flushed copy of each slot: get, set and remove work on the live one, and
 * flush copies it whole over the other, so removals carry over too. Unreadable slots and refused
 * flushes are states laid over these maps.
 */
#include "engine/core/MemoryStorage.h"

#include <stdexcept>

namespace engine {

std::optional<std::string> MemoryStorage::get(const std::string& slot, const std::string& key) {
  // The mark outranks live entries: after a set the slot still throws until it is flushed.
  if (const auto broken = unreadable_.find(slot); broken != unreadable_.end())
    throw std::runtime_error("Storage: slot \"" + slot + "\" cannot be read: " + broken->second);
  const auto s = live_.find(slot);
  if (s == live_.end())
    return std::nullopt;
  const auto e = s->second.find(key);
  if (e == s->second.end())
    return std::nullopt;
  return e->second;
}

void MemoryStorage::set(const std::string& slot, const std::string& key, std::string value) {
  live_[slot][key] = std::move(value);
}

void MemoryStorage::remove(const std::string& slot, const std::string& key) {
  live_[slot].erase(key);
}

// A refusal throws before anything changes, so the count and an unreadable mark stay as well.
// Flushing a slot that was never set stores it empty and counts.
void MemoryStorage::flush(const std::string& slot) {
  if (flushRefused_)
    throw std::runtime_error("Storage: cannot write slot \"" + slot + "\": " + *flushRefused_);
  flushed_[slot] = live_[slot];
  ++flushCounts_[slot];
  unreadable_.erase(slot);
}

// The flushed copy is left alone, so flushed() shows the old entries until a flush replaces them.
void MemoryStorage::makeUnreadable(const std::string& slot, std::string reason) {
  live_.erase(slot);
  unreadable_[slot] = std::move(reason);
}

void MemoryStorage::refuseFlushes(std::optional<std::string> reason) {
  flushRefused_ = std::move(reason);
}

MemoryStorage::Entries MemoryStorage::flushed(const std::string& slot) const {
  const auto s = flushed_.find(slot);
  return s == flushed_.end() ? Entries{} : s->second;
}

int MemoryStorage::flushCount(const std::string& slot) const {
  const auto s = flushCounts_.find(slot);
  return s == flushCounts_.end() ? 0 : s->second;
}

} // namespace engine

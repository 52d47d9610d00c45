#include "engine/core/MemoryStorage.h"

namespace engine {

std::optional<std::string> MemoryStorage::get(const std::string& slot, const std::string& key) {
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

void MemoryStorage::flush(const std::string& slot) {
  flushed_[slot] = live_[slot];
  ++flushCounts_[slot];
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

#pragma once

#include "engine/core/Storage.h"

#include <map>
#include <optional>

namespace engine {

// Storage of tests: entries in memory, with the flushed state of each slot kept apart so a test can tell what
// a crash right now would have left.
class MemoryStorage : public Storage {
public:
  using Entries = std::map<std::string, std::string>;

  std::optional<std::string> get(const std::string& slot, const std::string& key) override;
  void set(const std::string& slot, const std::string& key, std::string value) override;
  void remove(const std::string& slot, const std::string& key) override;
  void flush(const std::string& slot) override;

  // The slot as of its last flush (empty when never flushed).
  Entries flushed(const std::string& slot) const;
  int flushCount(const std::string& slot) const;

  // As a stored slot that cannot be read: its entries are gone and get throws `reason` until the next flush.
  void makeUnreadable(const std::string& slot, std::string reason);
  // As a device that cannot write: every flush throws `reason` and keeps the flushed state, until called with
  // nothing.
  void refuseFlushes(std::optional<std::string> reason);

private:
  std::map<std::string, Entries> live_;
  std::map<std::string, Entries> flushed_;
  std::map<std::string, int> flushCounts_;
  std::map<std::string, std::string> unreadable_;
  std::optional<std::string> flushRefused_;
};

} // namespace engine

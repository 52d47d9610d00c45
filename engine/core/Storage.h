#pragma once

#include <optional>
#include <string>

namespace engine {

// Local key-value storage of text entries, grouped in named slots. Changes are kept in memory until flush
// makes the slot durable as a whole. A stored slot that cannot be read is never overwritten: the flush that
// replaces it keeps the unreadable copy apart first.
class Storage {
public:
  virtual ~Storage() = default;
  // Throws std::runtime_error, saying why, while the stored slot cannot be read and no flush has replaced it.
  virtual std::optional<std::string> get(const std::string& slot, const std::string& key) = 0;
  virtual void set(const std::string& slot, const std::string& key, std::string value) = 0;
  virtual void remove(const std::string& slot, const std::string& key) = 0;
  // Throws std::runtime_error when the slot cannot be written; what was stored before stays intact.
  virtual void flush(const std::string& slot) = 0;
};

} // namespace engine

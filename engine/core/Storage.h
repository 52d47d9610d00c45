#pragma once

#include <optional>
#include <string>

namespace engine {

// Local key-value storage of text entries, grouped in named slots. Changes are kept in memory until flush
// makes the slot durable as a whole.
class Storage {
public:
  virtual ~Storage() = default;
  virtual std::optional<std::string> get(const std::string& slot, const std::string& key) = 0;
  virtual void set(const std::string& slot, const std::string& key, std::string value) = 0;
  virtual void remove(const std::string& slot, const std::string& key) = 0;
  // Throws std::runtime_error when the slot cannot be written; what was stored before stays intact.
  virtual void flush(const std::string& slot) = 0;
};

} // namespace engine

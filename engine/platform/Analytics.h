#pragma once

#include <optional>
#include <string>

namespace engine {

// The analytics service: screen views and events.
class Analytics {
public:
  virtual ~Analytics() = default;
  virtual bool available() const = 0;
  virtual void createTracker(const std::string& trackingId) = 0;
  virtual void screen(const std::string& name) = 0;
  virtual void event(const std::string& category, const std::string& action,
                     const std::optional<std::string>& label) = 0;
  // Sends what has been batched.
  virtual void dispatch() = 0;
};

} // namespace engine

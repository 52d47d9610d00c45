#pragma once

#include "engine/platform/Analytics.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AnalyticsEvent {
  std::string category;
  std::string action;
  std::optional<std::string> label;
  bool operator==(const AnalyticsEvent&) const = default;
};

// Analytics kept in memory for tests to read: what was sent, in order.
class MemoryAnalytics : public Analytics {
public:
  bool isAvailable = true;
  const std::vector<std::string>& screenViews() const { return screenViews_; }
  const std::vector<AnalyticsEvent>& events() const { return events_; }
  // Screen views and events in one list, as "screen NAME" and "event CATEGORY/ACTION/LABEL".
  const std::vector<std::string>& log() const { return log_; }
  const std::string& trackingId() const { return trackingId_; }

  bool available() const override { return isAvailable; }
  void createTracker(const std::string& trackingId) override { trackingId_ = trackingId; }
  void screen(const std::string& name) override;
  void event(const std::string& category, const std::string& action, const std::optional<std::string>& label) override;
  void dispatch() override {}

private:
  std::string trackingId_;
  std::vector<std::string> screenViews_;
  std::vector<AnalyticsEvent> events_;
  std::vector<std::string> log_;
};

} // namespace engine

/*
 * Keeps every screen view and event twice, in a list of its own kind and in a shared log that
 * preserves their order relative to each other.
 */
#include "engine/platform/MemoryAnalytics.h"

namespace engine {

void MemoryAnalytics::screen(const std::string& name) {
  screenViews_.push_back(name);
  log_.push_back("screen " + name);
}

void MemoryAnalytics::event(const std::string& category, const std::string& action,
                            const std::optional<std::string>& label) {
  events_.push_back({category, action, label});
  // A missing label and an empty one look alike here, as in "event menu/tap/"; events_ keeps them
  // apart.
  log_.push_back("event " + category + "/" + action + "/" + label.value_or(""));
}

} // namespace engine

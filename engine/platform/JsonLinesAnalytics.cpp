/*
 * Turns each analytics call into one compact JSON object and appends it through write to a stream
 * kept open, where it may sit in the buffer until dispatch flushes it.
 */
#include "engine/platform/JsonLinesAnalytics.h"

#include "engine/core/Trace.h"

#include <nlohmann/json.hpp>

namespace engine {

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file)
    : path_(std::move(file)), out_(path_, std::ios::app | std::ios::binary) {
  // A stream that failed to open ignores later writes, so the game runs on without a record.
  if (!out_)
    trace("analytics: cannot open " + path_.string());
}

void JsonLinesAnalytics::write(const std::string& line) {
  out_ << line << '\n';
}

void JsonLinesAnalytics::createTracker(const std::string& trackingId) {
  write(nlohmann::json{{"tracker", trackingId}}.dump());
}

void JsonLinesAnalytics::screen(const std::string& name) {
  write(nlohmann::json{{"screen", name}}.dump());
}

void JsonLinesAnalytics::event(const std::string& category, const std::string& action,
                               const std::optional<std::string>& label) {
  nlohmann::json line{{"category", category}, {"action", action}};
  // Without a label the key is still written, as null, so an absent label differs from an empty
  // one.
  line["label"] = label ? nlohmann::json(*label) : nlohmann::json();
  write(line.dump());
}

void JsonLinesAnalytics::dispatch() {
  out_.flush();
}

} // namespace engine

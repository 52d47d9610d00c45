#pragma once

#include "engine/platform/Analytics.h"

#include <filesystem>
#include <fstream>

namespace engine {

// Analytics written as one JSON object a line to a file, so that a player or tester can read what would have
// been sent: {"screen":NAME}, {"category":..,"action":..,"label":..}, {"tracker":ID}. A dispatch flushes.
class JsonLinesAnalytics : public Analytics {
public:
  explicit JsonLinesAnalytics(std::filesystem::path file);

  const std::filesystem::path& file() const { return path_; }

  bool available() const override { return true; }
  void createTracker(const std::string& trackingId) override;
  void screen(const std::string& name) override;
  void event(const std::string& category, const std::string& action, const std::optional<std::string>& label) override;
  void dispatch() override;

private:
  void write(const std::string& line);

  std::filesystem::path path_;
  std::ofstream out_;
};

} // namespace engine

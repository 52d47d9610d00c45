#pragma once

#include "engine/platform/RatingPrompt.h"

#include <string>
#include <vector>

namespace engine {

// A rating prompt that shows nothing: it records what it is asked ("setUp STOREID", "useSystemView",
// "automaticPrompting false", "show TITLE|MESSAGE") and answers whether the player has rated as scripted.
class LocalRatingPrompt : public RatingPrompt {
public:
  bool ratedCurrentVersion = false;
  bool hasSystemView = true;
  const std::vector<std::string>& calls() const { return calls_; }

  void setUp(const std::string& storeId, const std::string& title, const std::string& message) override;
  bool systemViewAvailable() const override { return hasSystemView; }
  void useSystemView() override { calls_.push_back("useSystemView"); }
  void setAutomaticPrompting(bool on) override;
  bool hasRatedCurrentVersion() const override { return ratedCurrentVersion; }
  void show(const std::string& title, const std::string& message) override;

private:
  std::vector<std::string> calls_;
};

} // namespace engine

/*
 * Sets out the interface through which the game configures and shows a rating request, with
 * queries for whether a system view exists and whether the current version is already rated.
 */
#pragma once

#include <string>

namespace engine {

// The store's own rating prompt.
class RatingPrompt {
public:
  virtual ~RatingPrompt() = default;
  virtual void setUp(const std::string& storeId, const std::string& title, const std::string& message) = 0;
  virtual bool systemViewAvailable() const = 0;
  virtual void useSystemView() = 0;
  virtual void setAutomaticPrompting(bool on) = 0;
  virtual bool hasRatedCurrentVersion() const = 0;
  virtual void show(const std::string& title, const std::string& message) = 0;
};

} // namespace engine

/*
 * Appends each request with its arguments to one list of strings, unescaped and parted by bars, so
 * setUp with 7, Rate and Please is kept as "setUp 7|Rate|Please".
 */
#include "engine/platform/LocalRatingPrompt.h"

namespace engine {

void LocalRatingPrompt::setUp(const std::string& storeId, const std::string& title, const std::string& message) {
  calls_.push_back("setUp " + storeId + "|" + title + "|" + message);
}

void LocalRatingPrompt::setAutomaticPrompting(bool on) {
  calls_.push_back(std::string("automaticPrompting ") + (on ? "true" : "false"));
}

void LocalRatingPrompt::show(const std::string& title, const std::string& message) {
  calls_.push_back("show " + title + "|" + message);
}

} // namespace engine

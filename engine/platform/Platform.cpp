#include "engine/platform/Platform.h"

#include "engine/core/MainLoop.h"

namespace engine {

double Platform::timeMs() const {
  return loop_.timeMs();
}

std::string deviceLanguageCode(const std::string& language, const std::string& country) {
  if (language.empty())
    return "en";
  // Chinese is told apart by script: traditional where the country writes it, simplified elsewhere.
  if (language == "zh")
    return country == "TW" || country == "HK" || country == "MO" ? "zh-TW" : "zh-CN";
  return language;
}

} // namespace engine

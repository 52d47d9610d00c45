#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace engine {

// The scheme of `url` in lower case ("https" of "HTTPS://x"), or empty when it has none.
inline std::string urlScheme(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0)
    return {};
  std::string scheme(url.substr(0, colon));
  const bool valid =
      std::isalpha(static_cast<unsigned char>(scheme[0])) && std::all_of(scheme.begin(), scheme.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
      });
  if (!valid)
    return {};
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme;
}

// Requests and downloaded pictures go over the web only: a feed must not make the game read local files.
inline bool isWebUrl(std::string_view url) {
  const std::string scheme = urlScheme(url);
  return (scheme == "http" || scheme == "https") && url.substr(scheme.size()).starts_with("://") &&
         url.size() > scheme.size() + 3;
}

// What the game opens in the browser or the store: web pages, the Android store's "market:" links and the iOS
// store's "itms-apps:" links. Anything else (file:, javascript:, intent:, ...) is refused.
inline bool isOpenableUrl(std::string_view url) {
  const std::string scheme = urlScheme(url);
  return isWebUrl(url) || ((scheme == "market" || scheme == "itms-apps") && url.size() > scheme.size() + 1);
}

} // namespace engine

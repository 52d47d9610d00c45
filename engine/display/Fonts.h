#pragma once

#include <optional>
#include <string>

namespace engine {

// Font families by the names the game uses ("ArimoBold", "GarudaBold", "_sans" ...), each a font file.
// A family that is not registered falls back to "_sans", then to the first family registered.
class Fonts {
public:
  static void registerFamily(const std::string& family, const std::string& path);
  static bool hasFamily(const std::string& family);
  // The file that text in `family` is drawn with, after the fallbacks; none when nothing is registered.
  static std::optional<std::string> resolve(const std::string& family);
};

} // namespace engine

#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// Font families by the names the game uses ("ArimoBold", "GarudaBold", "_sans" ...), each an ordered list of
// font files: a character is drawn with the first file that has it. A family that is not registered falls back
// to "_sans", then to the first family registered.
class Fonts {
public:
  // Makes `path` the family's only file.
  static void registerFamily(const std::string& family, const std::string& path);
  // Adds `path` after the family's files, for the characters they lack; a file already listed stays where it is.
  static void addFallback(const std::string& family, const std::string& path);
  static bool hasFamily(const std::string& family);
  // The file that text in `family` is drawn with, after the fallbacks; none when nothing is registered.
  static std::optional<std::string> resolve(const std::string& family);
  // All files of the family `family` resolves to, in the order they are tried; empty when nothing is registered.
  static std::vector<std::string> resolveFaces(const std::string& family);
};

} // namespace engine

/*
 * Cuts a file name down to its bare stem.
 */
#include "zembra/util/Files.h"

namespace zembra {

std::string Files::stripPathAndDotSuffix(std::string_view filename, std::string_view separator) {
  // The path goes first, so that a dot in a folder name is not taken for the suffix: "a.b/c" gives
  // "c".
  if (const auto slash = filename.rfind(separator); slash != std::string_view::npos)
    filename.remove_prefix(slash + separator.size());
  if (const auto dot = filename.rfind('.'); dot != std::string_view::npos)
    filename = filename.substr(0, dot);
  return std::string(filename);
}

} // namespace zembra

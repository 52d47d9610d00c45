/*
 * Reads an atlas entry of the manifest and works out its scale from the file name.
 */
#include "zembra/mold/AtlasMold.h"

#include "zembra/util/Files.h"

#include <cctype>
#include <limits>

namespace zembra {

std::int32_t AtlasMold::extractScaleFactor(std::string_view filename) {
  const std::string name = Files::stripPathAndDotSuffix(filename);
  if (name.size() < 3 || name.back() != 'x')
    return 1;
  std::size_t start = name.size() - 1;
  while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1])))
    --start;
  if (start == name.size() - 1 || start == 0 || name[start - 1] != '@')
    return 1;
  std::int64_t scale = 0;
  // Capped at each digit, so a long run of digits cannot overflow the 64-bit value.
  for (std::size_t i = start; i < name.size() - 1; ++i)
    scale = std::min<std::int64_t>(scale * 10 + (name[i] - '0'), std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int32_t>(scale);
}

AtlasMold AtlasMold::fromJSON(const Json& o) {
  AtlasMold atlas;
  atlas.file = toText(require(o, "file"));
  for (const auto& t : list(require(o, "textures")))
    atlas.textures.push_back(AtlasTextureMold::fromJSON(t));
  return atlas;
}

} // namespace zembra

/*
 * Reads a library's manifest and picks the texture group that suits a content scale. Required keys
 * throw when missing, while textureFormat and isNamespaced keep their defaults when absent or of
 * the wrong type.
 */
#include "zembra/mold/LibraryMold.h"

#include <algorithm>
#include <cmath>

namespace zembra {

const TextureGroupMold* LibraryMold::bestTextureGroupForScaleFactor(double scaleFactor) {
  if (textureGroups.empty())
    return nullptr;
  // With groups 1, 2 and 4, a scale of 2.5 is cut to 2 and picks group 2; 0.5 is cut to 0, which
  // no group fits, so the smallest is returned.
  const double whole = std::trunc(scaleFactor);
  // The sort moves groups within the vector, so a pointer returned by an earlier call may then
  // show another group. Among equal factors, the backward search picks the one listed last.
  std::stable_sort(textureGroups.begin(), textureGroups.end(),
                   [](const TextureGroupMold& a, const TextureGroupMold& b) { return a.scaleFactor < b.scaleFactor; });
  for (auto it = textureGroups.rbegin(); it != textureGroups.rend(); ++it)
    if (it->scaleFactor <= whole)
      return &*it;
  return &textureGroups.front();
}

LibraryMold LibraryMold::fromJSON(const Json& o) {
  LibraryMold lib;
  lib.frameRate = toNumber(require(o, "frameRate"));
  lib.md5 = toText(require(o, "md5"));
  if (const auto it = o.find("textureFormat"); it != o.end() && it->is_string() && !it->get<std::string>().empty())
    lib.textureFormat = it->get<std::string>();
  const auto ns = o.find("isNamespaced");
  lib.isNamespaced = ns != o.end() && ns->is_boolean() && ns->get<bool>();
  for (const auto& movie : list(require(o, "movies")))
    lib.movies.push_back(std::make_shared<MovieMold>(MovieMold::fromJSON(movie)));
  for (const auto& group : list(require(o, "textureGroups")))
    lib.textureGroups.push_back(TextureGroupMold::fromJSON(group));
  return lib;
}

} // namespace zembra

#pragma once

#include "zembra/mold/Json.h"
#include "zembra/mold/MovieMold.h"
#include "zembra/mold/TextureGroupMold.h"

#include <memory>
#include <string>
#include <vector>

namespace zembra {

// The manifest of one library.
struct LibraryMold {
  double frameRate = 0;
  std::string md5;
  std::string textureFormat = "png";
  bool isNamespaced = false;
  // Shared with the movie creators, which outlive the manifest.
  std::vector<std::shared_ptr<MovieMold>> movies;
  std::vector<TextureGroupMold> textureGroups;

  // The group to load for a content scale, or nullptr. Sorts `textureGroups` by rising scale factor.
  const TextureGroupMold* bestTextureGroupForScaleFactor(double scaleFactor);

  static LibraryMold fromJSON(const Json& o);
};

} // namespace zembra

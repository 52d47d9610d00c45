/*
 * Maps family names to ordered lists of font files and opens those files as SDL_ttf faces on
 * demand. Two function-local statics hold the state: the registry, filled by registerFamily and
 * addFallback, and a cache of opened faces. openFaces resolves a family through the registry, then
 * fetches each file through the cache, which keeps ownership of the faces it hands out.
 */
#include "engine/display/Fonts.h"

#include "engine/core/Trace.h"
#include "engine/display/FontFaces.h"
#include "engine/display/SdlOwned.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

namespace engine {

namespace {

struct Registry {
  std::map<std::string, std::vector<std::string>> paths;
  // Families in order of first registration, which the name-sorted map cannot tell; the last
  // fallback needs it. Each name here also has an entry in `paths`.
  std::vector<std::string> order;
};

Registry& registry() {
  static Registry r;
  return r;
}

// Faces are kept by file, so that families sharing a file share its opened face.
using FaceKey = std::tuple<std::string, int, bool>;

std::map<FaceKey, SdlOwned<TTF_Font>>& faces() {
  static std::map<FaceKey, SdlOwned<TTF_Font>> cache;
  return cache;
}

// Bold is part of the key because the style is set on the face itself, so both weights need their
// own. A cached null means an earlier open failed.
TTF_Font* openFile(const std::string& path, int pixelSize, bool bold) {
  const FaceKey key{path, pixelSize, bold};
  auto& cache = faces();
  if (auto it = cache.find(key); it != cache.end())
    return it->second.get();
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font)
    trace("Font " + path + " failed: " + TTF_GetError());
  else if (bold)
    TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  // A failed open is remembered too, so that a missing file is traced once.
  cache.emplace(key, font);
  return font;
}

} // namespace

void Fonts::registerFamily(const std::string& family, const std::string& path) {
  Registry& r = registry();
  if (!r.paths.contains(family))
    r.order.push_back(family);
  r.paths[family] = {path};
}

void Fonts::addFallback(const std::string& family, const std::string& path) {
  Registry& r = registry();
  // A fallback may be the first thing registered for a family, so it has to enter the order here
  // too.
  if (!r.paths.contains(family))
    r.order.push_back(family);
  auto& files = r.paths[family];
  if (std::find(files.begin(), files.end(), path) == files.end())
    files.push_back(path);
}

bool Fonts::hasFamily(const std::string& family) {
  return registry().paths.contains(family);
}

std::optional<std::string> Fonts::resolve(const std::string& family) {
  const auto files = resolveFaces(family);
  if (files.empty())
    return std::nullopt;
  return files.front();
}

std::vector<std::string> Fonts::resolveFaces(const std::string& family) {
  const Registry& r = registry();
  for (const std::string& name : {family, std::string("_sans")})
    if (auto it = r.paths.find(name); it != r.paths.end())
      return it->second;
  if (r.order.empty())
    return {};
  return r.paths.at(r.order.front());
}

std::vector<TTF_Font*> openFaces(const std::string& family, int pixelSize, bool bold) {
  // SDL_ttf starts with the first request. If that fails, no file is tried or remembered as
  // failed, and the next call tries again.
  if (!TTF_WasInit() && TTF_Init() != 0) {
    trace(std::string("Font engine failed: ") + TTF_GetError());
    return {};
  }
  std::vector<TTF_Font*> opened;
  for (const std::string& path : Fonts::resolveFaces(family))
    if (TTF_Font* font = openFile(path, pixelSize, bold))
      opened.push_back(font);
  return opened;
}

} // namespace engine

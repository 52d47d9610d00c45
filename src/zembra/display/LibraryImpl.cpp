/*
 * Maps symbol names to creators and builds displays from them. createMovie and createImage go
 * through createDisplayObject and then check the kind of the result, and movies under construction
 * come back to it for their nested symbols. Once dispose has run, each of these calls throws.
 */
#include "zembra/display/LibraryImpl.h"

#include "engine/display/Image.h"
#include "engine/display/Texture.h"
#include "zembra/display/Movie.h"

#include <algorithm>
#include <stdexcept>

namespace zembra {

LibraryImpl::LibraryImpl(std::vector<std::shared_ptr<engine::Texture>> baseTextures, Creators creators,
                         bool isNamespaced)
    : creators_(std::move(creators)), baseTextures_(std::move(baseTextures)), isNamespaced_(isNamespaced) {}

void LibraryImpl::checkNotDisposed() const {
  if (!baseTextures_)
    throw std::runtime_error("This Library has been disposed");
}

std::shared_ptr<engine::DisplayObject> LibraryImpl::createDisplayObject(const std::string& name) {
  checkNotDisposed();
  const auto it = creators_.find(name);
  if (it == creators_.end())
    throw std::runtime_error("No such id '" + name + "'");
  // If A holds B and B holds A, the inner request for A finds it still in building_ and throws.
  if (std::find(building_.begin(), building_.end(), name) != building_.end())
    throw std::runtime_error("Symbol '" + name + "' contains itself");
  // The creator stays alive while it builds, even if the library is disposed from inside.
  const auto creator = it->second;
  building_.push_back(name);
  // Pops the name on a throw as well; otherwise a symbol that failed once would later be refused
  // as containing itself.
  struct Built {
    std::vector<std::string>& building;
    ~Built() { building.pop_back(); }
  } built{building_};
  return creator->create(*this);
}

std::shared_ptr<Movie> LibraryImpl::createMovie(const std::string& symbol) {
  auto movie = std::dynamic_pointer_cast<Movie>(createDisplayObject(symbol));
  if (!movie)
    throw std::runtime_error(symbol + " is not a Movie");
  return movie;
}

std::shared_ptr<engine::Image> LibraryImpl::createImage(const std::string& symbol) {
  auto image = std::dynamic_pointer_cast<engine::Image>(createDisplayObject(symbol));
  if (!image)
    throw std::runtime_error(symbol + " is not an Image");
  return image;
}

void LibraryImpl::dispose() {
  checkNotDisposed();
  for (const auto& texture : *baseTextures_)
    texture->dispose();
  baseTextures_.reset();
  creators_.clear();
}

} // namespace zembra

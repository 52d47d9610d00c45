#pragma once

#include "zembra/mold/AtlasMold.h"
#include "zembra/mold/AtlasTextureMold.h"
#include "zembra/mold/MovieMold.h"

#include <memory>
#include <string>

namespace engine {
class Texture;
}

namespace zembra {

class ImageCreator;
class MovieCreator;

// What the loader calls while it builds a library's symbol table.
class CreatorFactory {
public:
  virtual ~CreatorFactory() = default;
  virtual std::shared_ptr<ImageCreator> createImageCreator(const AtlasTextureMold& mold,
                                                           std::shared_ptr<engine::Texture> texture, double originX,
                                                           double originY, const std::string& symbol) = 0;
  virtual std::shared_ptr<MovieCreator> createMovieCreator(std::shared_ptr<const MovieMold> mold, double frameRate) = 0;
  // The image creators of this atlas are about to be made.
  virtual void consumingAtlasMold(const AtlasMold& mold) = 0;
};

} // namespace zembra

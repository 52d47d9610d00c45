/*
 * Declares the implementation of the loader's factory interface that returns ordinary image and
 * movie creators.
 */
#pragma once

#include "zembra/display/CreatorFactory.h"

namespace zembra {

class CreatorFactoryImpl : public CreatorFactory {
public:
  std::shared_ptr<ImageCreator> createImageCreator(const AtlasTextureMold& mold,
                                                   std::shared_ptr<engine::Texture> texture, double originX,
                                                   double originY, const std::string& symbol) override;
  std::shared_ptr<MovieCreator> createMovieCreator(std::shared_ptr<const MovieMold> mold, double frameRate) override;
  // Does nothing, since making the image creators here needs no preparation per atlas.
  void consumingAtlasMold(const AtlasMold&) override {}
};

} // namespace zembra

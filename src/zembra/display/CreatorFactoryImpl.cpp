/*
 * Makes the creators a library's symbol table is built from, one new shared object per call, with
 * no state kept between calls.
 */
#include "zembra/display/CreatorFactoryImpl.h"

#include "zembra/display/ImageCreator.h"
#include "zembra/display/MovieCreator.h"

namespace zembra {

// The mold is left unnamed because the texture, origin and symbol are all the image creator is
// given.
std::shared_ptr<ImageCreator> CreatorFactoryImpl::createImageCreator(const AtlasTextureMold&,
                                                                     std::shared_ptr<engine::Texture> texture,
                                                                     double originX, double originY,
                                                                     const std::string& symbol) {
  return std::make_shared<ImageCreator>(std::move(texture), originX, originY, symbol);
}

// The mold stays shared and const, and the frame rate is passed along with it.
std::shared_ptr<MovieCreator> CreatorFactoryImpl::createMovieCreator(std::shared_ptr<const MovieMold> mold,
                                                                     double frameRate) {
  return std::make_shared<MovieCreator>(std::move(mold), frameRate);
}

} // namespace zembra

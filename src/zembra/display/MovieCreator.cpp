/*
 * Builds each movie from the one shared mold at the creator's frame rate.
 */
#include "zembra/display/MovieCreator.h"

#include "zembra/display/Movie.h"

namespace zembra {

std::shared_ptr<engine::DisplayObject> MovieCreator::create(Library& library) {
  return Movie::create(mold, frameRate, library);
}

} // namespace zembra

#pragma once

#include "zembra/display/SymbolCreator.h"
#include "zembra/mold/MovieMold.h"

#include <memory>

namespace zembra {

// Makes new movies of one movie symbol; all of them share its mold and label table.
class MovieCreator : public SymbolCreator {
public:
  MovieCreator(std::shared_ptr<const MovieMold> mold, double frameRate) : mold(std::move(mold)), frameRate(frameRate) {}

  std::shared_ptr<engine::DisplayObject> create(Library& library) override;

  const std::shared_ptr<const MovieMold> mold;
  const double frameRate;
};

} // namespace zembra

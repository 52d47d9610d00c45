#pragma once

#include "zembra/display/SymbolCreator.h"

#include <memory>
#include <string>

namespace engine {
class Texture;
}

namespace zembra {

// Makes still images of one atlas region; the origin (in points) becomes the image's pivot.
class ImageCreator : public SymbolCreator {
public:
  ImageCreator(std::shared_ptr<engine::Texture> texture, double originX, double originY, std::string symbol)
      : texture(std::move(texture)), originX(originX), originY(originY), symbol(std::move(symbol)) {}

  std::shared_ptr<engine::DisplayObject> create(Library& library) override;

  const std::shared_ptr<engine::Texture> texture;
  const double originX;
  const double originY;
  const std::string symbol;
};

} // namespace zembra

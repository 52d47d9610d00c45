#pragma once

#include "zembra/executor/load/BaseLoader.h"

namespace zembra {

// The decoder whose success value is a LoadedImage.
class ImageLoader : public BaseLoader {
protected:
  std::any loaded(LoadedImage image) override { return std::make_any<LoadedImage>(std::move(image)); }
};

} // namespace zembra

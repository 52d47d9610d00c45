#pragma once

#include "zembra/executor/load/BaseLoader.h"

namespace zembra {

// The reader whose success value is a std::shared_ptr<LoadedImage> (shared, so that its bytes can move on).
class ImageLoader : public BaseLoader {
protected:
  std::any loaded(LoadedImage image) override { return std::make_shared<LoadedImage>(std::move(image)); }
};

} // namespace zembra

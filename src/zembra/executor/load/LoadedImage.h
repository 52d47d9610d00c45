#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zembra {

// A decoded image: its size, its pixels (RGBA, 8 bits a channel) and the encoded bytes they came from, held so that
// the pixels can be decoded again once a window has let go of them.
struct LoadedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bitmapData;
  std::shared_ptr<const std::vector<std::uint8_t>> encoded;
};

} // namespace zembra

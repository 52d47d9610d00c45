#pragma once

#include <cstdint>
#include <vector>

namespace zembra {

// A decoded image: its size and its pixels (RGBA, 8 bits a channel).
struct LoadedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bitmapData;
};

} // namespace zembra

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zembra {

// An image read: its size from its header and the encoded bytes, held so that the pixels can be decoded when a
// renderer first uploads them, and again once a window has let go of them.
struct LoadedImage {
  int width = 0;
  int height = 0;
  std::shared_ptr<const std::vector<std::uint8_t>> encoded;
};

} // namespace zembra

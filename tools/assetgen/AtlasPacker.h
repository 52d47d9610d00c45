#pragma once

#include <vector>

namespace assetgen {

// Places rectangles on shelves across as few atlases of at most maxWidth x maxHeight as fit them. The result
// depends only on the sizes and their order.
class AtlasPacker {
public:
  struct Size {
    int width;
    int height;
  };
  struct Slot {
    int atlas;
    int x;
    int y;
  };

  AtlasPacker(int maxWidth, int maxHeight, int padding);

  // One slot per size, in the given order; throws std::invalid_argument for a size larger than an atlas.
  std::vector<Slot> pack(const std::vector<Size>& sizes);
  // The size each atlas needs to hold its slots, valid after pack().
  const std::vector<Size>& atlasSizes() const { return atlasSizes_; }

private:
  int maxWidth_;
  int maxHeight_;
  int padding_;
  std::vector<Size> atlasSizes_;
};

} // namespace assetgen

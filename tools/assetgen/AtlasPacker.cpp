/*
 * Packs images left to right along shelves: a full shelf opens the next one below it, and a full
 * atlas opens another. One pass over the sorted sizes fills the slots and the atlas sizes
 * together. Padding is added to the right and below, and it counts against the atlas limits.
 */
#include "tools/assetgen/AtlasPacker.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>

namespace assetgen {

AtlasPacker::AtlasPacker(int maxWidth, int maxHeight, int padding)
    : maxWidth_(maxWidth), maxHeight_(maxHeight), padding_(padding) {}

std::vector<AtlasPacker::Slot> AtlasPacker::pack(const std::vector<Size>& sizes) {
  std::vector<size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), 0);
  // Tallest first keeps the shelves full; the stable sort keeps equal heights in their given order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a].height > sizes[b].height; });

  std::vector<Slot> slots(sizes.size());
  atlasSizes_.clear();
  int atlas = -1, x = 0, y = 0, shelf = 0;
  for (size_t i : order) {
    int w = sizes[i].width + padding_;
    int h = sizes[i].height + padding_;
    if (w > maxWidth_ || h > maxHeight_) {
      throw std::invalid_argument("image of " + std::to_string(sizes[i].width) + " x " +
                                  std::to_string(sizes[i].height) + " does not fit an atlas");
    }
    if (atlas >= 0 && x + w > maxWidth_) {
      y += shelf;
      x = 0;
      shelf = 0;
    }
    // Checked after the shelf break, so y is already the top of the shelf this image would start.
    if (atlas < 0 || y + h > maxHeight_) {
      atlasSizes_.push_back({0, 0});
      ++atlas;
      x = y = shelf = 0;
    }
    // i indexes the caller's list, which undoes the sort.
    slots[i] = {atlas, x, y};
    x += w;
    shelf = std::max(shelf, h);
    Size& used = atlasSizes_.back();
    used.width = std::max(used.width, x);
    used.height = std::max(used.height, y + shelf);
  }
  return slots;
}

} // namespace assetgen

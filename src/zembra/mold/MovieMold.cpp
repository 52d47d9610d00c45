/*
 * Reads a movie's layers and answers questions about its frames and labels. fromJSON leaves the
 * label table empty, so fillLabels must run before frameOfLabel can find anything.
 */
#include "zembra/mold/MovieMold.h"

#include "zembra/display/Movie.h"

#include <algorithm>

namespace zembra {

std::int32_t MovieMold::frames() const {
  std::int32_t n = 0;
  for (const auto& layer : layers)
    n = std::max(n, layer.frames());
  return n;
}

bool MovieMold::flipbook() const {
  return !layers.empty() && layers.front().flipbook;
}

// With 10 frames, the first-frame label goes to 0 and the last-frame label to 9, and a keyframe
// label at index 10 is left out. With one frame both go to 0, ahead of the keyframes' own labels.
void MovieMold::fillLabels() {
  // Lets the table be filled again without doubling its labels.
  labels.clear();
  const std::int32_t n = frames();
  if (n <= 0)
    return;
  labels[0].push_back(Movie::FIRST_FRAME);
  labels[n - 1].push_back(Movie::LAST_FRAME);
  for (const auto& layer : layers)
    for (const auto& kf : layer.keyframes)
      if (kf.label && kf.index >= 0 && kf.index < n)
        labels[kf.index].push_back(*kf.label);
}

std::int32_t MovieMold::frameOfLabel(const std::string& label) const {
  for (const auto& [frame, names] : labels)
    if (std::find(names.begin(), names.end(), label) != names.end())
      return frame;
  return -1;
}

MovieMold MovieMold::fromJSON(const Json& o) {
  MovieMold movie;
  movie.id = toText(require(o, "id"));
  for (const auto& layer : list(require(o, "layers")))
    movie.layers.push_back(LayerMold::fromJSON(layer));
  return movie;
}

} // namespace zembra

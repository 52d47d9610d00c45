#pragma once

#include "engine/display/Geometry.h"
#include "zembra/mold/LayerMold.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class DisplayObject;
}

namespace zembra {

class Library;
class Movie;

// One layer of a movie: the displays of its keyframes, of which it shows the current one.
class Layer {
public:
  Layer(Movie& movie, const LayerMold& src, Library& library, bool flipbook);

  void drawFrame(std::int32_t frame);
  // The movie went from its end (or a later frame) back: the next draw looks for the keyframe from the first.
  void movieLooped();
  void advanceTime(double dt);
  // Grows `result` by the current display's bounds in `targetSpace`, unless the current keyframe is empty.
  void expandBounds(const engine::DisplayObject* targetSpace, std::optional<engine::Rectangle>& result) const;

private:
  const std::vector<KeyframeMold>& keyframes_;
  std::int32_t numFrames_;
  // One per keyframe; empty for a layer that never shows anything.
  std::vector<std::shared_ptr<engine::DisplayObject>> displays_;
  std::shared_ptr<engine::DisplayObject> currentDisplay_;
  std::size_t keyframeIdx_ = 0;
  bool needsKeyframeUpdate_ = false;
  std::string name_;
};

} // namespace zembra

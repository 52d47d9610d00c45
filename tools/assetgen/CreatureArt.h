#pragma once

#include "tools/assetgen/Painter.h"

#include <string>

namespace assetgen {

// Draws the body parts of a creature facing right, each as that animal's part (snout and ears, paws, tail,
// shell) so that the assembled rig reads as the animal. A look keeps the fur and varies the part's shape and
// pattern; its accent colour is the same on every part, so the parts of one look match.
class CreatureArt {
public:
  enum class Animal { Dog, Cat, Rat, Turtle };

  // "dog", "cat", "rat" or "turtle"; throws std::invalid_argument otherwise.
  static Animal parse(const std::string& name);

  CreatureArt(Animal animal, Colour fur) : animal_(animal), fur_(fur) {}

  // `part` is a layer of the rig: "tail", "leg1", "leg2", "arm1", "arm2", "body", "head", "on_head",
  // "in_front_of_all" or "above_of_all"; throws std::invalid_argument for another.
  Surface part(const std::string& part, int look, int width, int height) const;

private:
  Animal animal_;
  Colour fur_;
};

} // namespace assetgen

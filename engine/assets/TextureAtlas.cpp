/*
 * Turns atlas XML into a map from region name to a texture made from the one shared texture. The
 * constructor fills the map and the lookups only read it, so a failed region leaves no atlas at
 * all.
 */
#include "engine/assets/TextureAtlas.h"

#include "engine/display/Texture.h"

#include <pugixml.hpp>
#include <stdexcept>

namespace engine {

TextureAtlas::TextureAtlas(std::shared_ptr<Texture> texture, const pugi::xml_node& atlas)
    : texture_(std::move(texture)) {
  if (std::string(atlas.name()) != "TextureAtlas")
    throw std::runtime_error("Not a texture atlas");
  for (const pugi::xml_node sub : atlas.children("SubTexture")) {
    const std::string name = sub.attribute("name").as_string();
    const Rectangle region{sub.attribute("x").as_double(), sub.attribute("y").as_double(),
                           sub.attribute("width").as_double(), sub.attribute("height").as_double()};
    std::optional<Rectangle> frame;
    // A frame needs both sizes; frameX and frameY alone are ignored, and when missing they read as
    // 0.
    if (sub.attribute("frameWidth") && sub.attribute("frameHeight"))
      frame = Rectangle{sub.attribute("frameX").as_double(), sub.attribute("frameY").as_double(),
                        sub.attribute("frameWidth").as_double(), sub.attribute("frameHeight").as_double()};
    try {
      // A repeated name replaces the earlier region.
      regions_[name] = Texture::fromTexture(texture_, region, frame);
    } catch (const std::exception& e) {
      throw std::runtime_error("Atlas region \"" + name + "\": " + e.what());
    }
  }
}

std::shared_ptr<Texture> TextureAtlas::getTexture(const std::string& name) const {
  const auto found = regions_.find(name);
  return found == regions_.end() ? nullptr : found->second;
}

std::vector<std::string> TextureAtlas::getNames(const std::string& prefix) const {
  std::vector<std::string> names;
  // Sorted keys put the matches side by side: with "run_1", "walk_1", "walk_2", "wave", prefix
  // "walk_" starts at "walk_1" and stops at "wave".
  for (auto it = regions_.lower_bound(prefix); it != regions_.end() && it->first.starts_with(prefix); ++it)
    names.push_back(it->first);
  return names;
}

} // namespace engine

#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pugi {
class xml_node;
}

namespace engine {

class Texture;

// Named regions of one texture, read from atlas XML:
// <TextureAtlas><SubTexture name x y width height [frameX frameY frameWidth frameHeight]/></TextureAtlas>.
class TextureAtlas {
public:
  // Throws std::runtime_error when the XML is no texture atlas or a region does not fit the texture.
  TextureAtlas(std::shared_ptr<Texture> texture, const pugi::xml_node& atlas);

  std::shared_ptr<Texture> getTexture(const std::string& name) const;
  // Names starting with `prefix`, sorted (movie frames "walk_0001", "walk_0002", ...).
  std::vector<std::string> getNames(const std::string& prefix = {}) const;
  const std::shared_ptr<Texture>& texture() const { return texture_; }

private:
  std::shared_ptr<Texture> texture_;
  std::map<std::string, std::shared_ptr<Texture>> regions_;
};

} // namespace engine

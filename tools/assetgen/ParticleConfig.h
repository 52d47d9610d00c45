#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace assetgen {

// Writes a particle designer configuration: <particleEmitterConfig> with a <texture name="..."/> element and one
// element per parameter, in the given order. A number becomes value="n"; an object becomes its members as
// attributes ({"x": 0, "y": 5} gives x="0" y="5").
std::string particleXml(const std::string& textureFile, const nlohmann::ordered_json& parameters);

} // namespace assetgen

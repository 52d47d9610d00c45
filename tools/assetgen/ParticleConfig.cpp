/*
 * Turns a texture name and an ordered JSON object of parameters into the XML text of a particle
 * emitter, with one line per parameter in the object's own order.
 */
#include "tools/assetgen/ParticleConfig.h"

#include <fmt/format.h>
#include <stdexcept>

namespace assetgen {

namespace {

std::string attribute(const nlohmann::ordered_json& value) {
  // Integers are tested first because is_number accepts them too, and a large one would lose
  // digits as a double.
  if (value.is_number_integer()) {
    return std::to_string(value.get<long long>());
  }
  if (value.is_number()) {
    return fmt::format("{}", value.get<double>());
  }
  // Strings, booleans, nulls and nested containers end here.
  throw std::runtime_error("particle parameters are numbers: " + value.dump());
}

} // namespace

std::string particleXml(const std::string& textureFile, const nlohmann::ordered_json& parameters) {
  std::string xml = "<?xml version=\"1.0\"?>\n<particleEmitterConfig>\n";
  xml += fmt::format("  <texture name=\"{}\"/>\n", textureFile);
  for (auto& [name, value] : parameters.items()) {
    xml += "  <" + name;
    if (value.is_object()) {
      for (auto& [key, v] : value.items()) {
        xml += fmt::format(" {}=\"{}\"", key, attribute(v));
      }
    } else {
      xml += fmt::format(" value=\"{}\"", attribute(value));
    }
    xml += "/>\n";
  }
  xml += "</particleEmitterConfig>\n";
  return xml;
}

} // namespace assetgen

#pragma once

#include "tools/assetgen/Painter.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace assetgen {

// Writes one animation library archive: "library.json" (movies and one texture group of scale 1 whose PNG atlases
// hold every image symbol), "md5" and "version" holding exactly "2", then "atlas0.png", "atlas1.png" and so on.
class LibraryWriter {
public:
  static constexpr int kFrameRate = 30;
  static constexpr int kAtlasSize = 2048;

  // Symbols share one name space; a second symbol of a name throws std::invalid_argument.
  void addImage(const std::string& symbol, Surface pixels, double originX, double originY);
  // `movie` is a manifest movie object with "id" and "layers".
  void addMovie(nlohmann::ordered_json movie);

  bool hasSymbol(const std::string& symbol) const { return symbols_.count(symbol) > 0; }
  bool isImage(const std::string& symbol) const;
  // The origin an image symbol was added with; a movie's is (0, 0).
  std::pair<double, double> origin(const std::string& symbol) const;

  // The pixels of an image symbol, null for a movie or an unknown name.
  SDL_Surface* pixels(const std::string& symbol) const;
  std::vector<std::string> imageSymbols() const;
  const std::vector<nlohmann::ordered_json>& movies() const { return movies_; }

  // Throws std::runtime_error when packing or encoding fails.
  std::vector<std::uint8_t> archive() const;

private:
  struct Image {
    std::string symbol;
    Surface pixels;
    double originX;
    double originY;
  };
  void claim(const std::string& symbol);

  std::vector<Image> images_;
  std::vector<nlohmann::ordered_json> movies_;
  std::set<std::string> symbols_;
};

// A 128-bit digest in hex of the bytes; the archive's "md5" entry and key hold it (readers never compare it).
std::string digest(const std::vector<std::uint8_t>& bytes);

} // namespace assetgen

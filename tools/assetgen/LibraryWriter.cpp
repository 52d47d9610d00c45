/*
 * Gathers drawn images and movie manifests under one set of symbol names, then turns them into a
 * single zip archive held in memory. Images are kept as separate surfaces until archive() packs
 * them into shared atlases, records where each one landed, and writes the manifest beside the
 * PNGs. Position in images_ ties a symbol to its packed slot, so sizes, slots and images must stay
 * in the same order.
 */
#include "tools/assetgen/LibraryWriter.h"

#include "tools/assetgen/AtlasPacker.h"
#include "tools/assetgen/ZipWriter.h"

#include <fmt/format.h>
#include <stdexcept>

namespace assetgen {

namespace {

constexpr int kPadding = 2;

std::uint64_t fnv1a(const std::vector<std::uint8_t>& bytes, std::uint64_t basis) {
  std::uint64_t hash = basis;
  for (std::uint8_t b : bytes) {
    hash = (hash ^ b) * 1099511628211ull;
  }
  return hash;
}

// Writes whole values as JSON integers, so 3.0 becomes 3 while 2.5 stays 2.5. The value must fit
// in a long long for the cast to be defined.
nlohmann::ordered_json number(double v) {
  if (v == static_cast<double>(static_cast<long long>(v))) {
    return static_cast<long long>(v);
  }
  return v;
}

} // namespace

// Two 64-bit FNV-1a runs over the same bytes, differing just in their starting basis, give the 32
// hex digits.
std::string digest(const std::vector<std::uint8_t>& bytes) {
  return fmt::format("{:016x}{:016x}", fnv1a(bytes, 14695981039346656037ull), fnv1a(bytes, 0x6c62272e07bb0142ull));
}

// Runs before anything is stored, so a duplicate name throws and leaves the image and movie lists
// as they were.
void LibraryWriter::claim(const std::string& symbol) {
  if (!symbols_.insert(symbol).second) {
    throw std::invalid_argument("symbol defined twice: " + symbol);
  }
}

void LibraryWriter::addImage(const std::string& symbol, Surface pixels, double originX, double originY) {
  claim(symbol);
  images_.push_back({symbol, std::move(pixels), originX, originY});
}

void LibraryWriter::addMovie(nlohmann::ordered_json movie) {
  claim(movie.at("id").get<std::string>());
  movies_.push_back(std::move(movie));
}

bool LibraryWriter::isImage(const std::string& symbol) const {
  for (const Image& image : images_) {
    if (image.symbol == symbol) {
      return true;
    }
  }
  return false;
}

// An unknown name also gives (0, 0); callers that must tell the cases apart need hasSymbol() or
// isImage().
std::pair<double, double> LibraryWriter::origin(const std::string& symbol) const {
  for (const Image& image : images_) {
    if (image.symbol == symbol) {
      return {image.originX, image.originY};
    }
  }
  return {0, 0};
}

// The pointer is borrowed: the writer keeps ownership, and drawing through it changes what
// archive() will pack.
SDL_Surface* LibraryWriter::pixels(const std::string& symbol) const {
  for (const Image& image : images_) {
    if (image.symbol == symbol) {
      return image.pixels.get();
    }
  }
  return nullptr;
}

std::vector<std::string> LibraryWriter::imageSymbols() const {
  std::vector<std::string> names;
  for (const Image& image : images_) {
    names.push_back(image.symbol);
  }
  return names;
}

std::vector<std::uint8_t> LibraryWriter::archive() const {
  std::vector<AtlasPacker::Size> sizes;
  for (const Image& image : images_) {
    sizes.push_back({image.pixels->w, image.pixels->h});
  }
  AtlasPacker packer(kAtlasSize, kAtlasSize, kPadding);
  std::vector<AtlasPacker::Slot> slots = packer.pack(sizes);

  std::vector<Surface> atlases;
  for (const AtlasPacker::Size& size : packer.atlasSizes()) {
    atlases.push_back(Painter::blank(size.width, size.height));
  }
  nlohmann::ordered_json atlasList = nlohmann::ordered_json::array();
  for (size_t a = 0; a < atlases.size(); ++a) {
    atlasList.push_back({{"file", fmt::format("atlas{}.png", a)}, {"textures", nlohmann::ordered_json::array()}});
  }
  for (size_t i = 0; i < images_.size(); ++i) {
    const Image& image = images_[i];
    const AtlasPacker::Slot& slot = slots[i];
    SDL_Rect place{slot.x, slot.y, image.pixels->w, image.pixels->h};
    // Copy the pixels as they are, alpha included. Painter::blank() sets alpha blending, which
    // would darken half-transparent edges against the empty atlas.
    SDL_SetSurfaceBlendMode(image.pixels.get(), SDL_BLENDMODE_NONE);
    SDL_BlitSurface(image.pixels.get(), nullptr, atlases[slot.atlas].get(), &place);
    atlasList[slot.atlas]["textures"].push_back({{"symbol", image.symbol},
                                                 {"rect", {place.x, place.y, place.w, place.h}},
                                                 {"origin", {number(image.originX), number(image.originY)}}});
  }

  std::vector<std::vector<std::uint8_t>> pngs;
  std::vector<std::uint8_t> everything;
  for (Surface& atlas : atlases) {
    pngs.push_back(Painter::png(*atlas));
    everything.insert(everything.end(), pngs.back().begin(), pngs.back().end());
  }
  // The digest covers the PNG bytes followed by this JSON, which has no "md5" field because a
  // digest cannot include itself.
  nlohmann::ordered_json content = {{"movies", movies_},
                                    {"textureGroups", {{{"scaleFactor", 1}, {"atlases", atlasList}}}}};
  std::string body = content.dump();
  everything.insert(everything.end(), body.begin(), body.end());
  std::string md5 = digest(everything);

  nlohmann::ordered_json manifest = {
      {"frameRate", kFrameRate}, {"md5", md5}, {"textureFormat", "png"}, {"isNamespaced", false}};
  // Moved out only after the dump above, since content is left without its values from here on.
  manifest["movies"] = std::move(content["movies"]);
  manifest["textureGroups"] = std::move(content["textureGroups"]);

  ZipWriter zip;
  zip.add("library.json", manifest.dump());
  zip.add("md5", md5, false);
  zip.add("version", std::string("2"), false);
  for (size_t a = 0; a < pngs.size(); ++a) {
    zip.add(fmt::format("atlas{}.png", a), std::move(pngs[a]), false);
  }
  return zip.finish();
}

} // namespace assetgen

// Writes the seed corpus of fuzz_library into the folder named by the first argument, from the library archives
// the asset generator wrote into the folder named by the second. For each library: its manifest alone (the target
// also reads each input as the manifest of a sound archive), and an archive of it whose atlases are tiny blank
// pictures (a real atlas takes far longer to decode than all the rest of a load). libFuzzer's inputs stay near
// the size of their seeds, so each manifest is cut to a few movies of a few keyframes and the textures they show.
#include "engine/assets/ZipArchive.h"
#include "tools/assetgen/Painter.h"
#include "tools/assetgen/ZipWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::ordered_json;

constexpr std::size_t kMovies = 3;
constexpr std::size_t kKeyframes = 3;
constexpr std::size_t kTexturesPerAtlas = 3;

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out)
    throw std::runtime_error("cannot write " + path.string());
}

template <typename T> void keepFirst(T& list, std::size_t n) {
  if (list.size() > n)
    list.erase(list.begin() + static_cast<long>(n), list.end());
}

void cut(ordered_json& manifest) {
  auto& movies = manifest["movies"];
  keepFirst(movies, kMovies);
  std::set<std::string> refs;
  std::set<std::string> kept;
  for (auto& movie : movies) {
    kept.insert(movie.value("id", ""));
    for (auto& layer : movie["layers"]) {
      keepFirst(layer["keyframes"], kKeyframes);
      for (const auto& keyframe : layer["keyframes"])
        if (keyframe.contains("ref"))
          refs.insert(keyframe["ref"].get<std::string>());
    }
  }
  for (auto& group : manifest["textureGroups"]) {
    for (auto& atlas : group["atlases"]) {
      ordered_json textures = ordered_json::array();
      for (const auto& texture : atlas["textures"]) {
        const std::string symbol = texture.value("symbol", "");
        if (textures.size() < kTexturesPerAtlas || refs.count(symbol)) {
          textures.push_back(texture);
          kept.insert(symbol);
        }
      }
      atlas["textures"] = textures;
    }
  }
  // A keyframe showing a symbol that was cut would fail every load at its first look-up.
  for (auto& movie : movies)
    for (auto& layer : movie["layers"]) {
      ordered_json keyframes = ordered_json::array();
      for (const auto& keyframe : layer["keyframes"])
        if (!keyframe.contains("ref") || kept.count(keyframe["ref"].get<std::string>()))
          keyframes.push_back(keyframe);
      layer["keyframes"] = keyframes;
    }
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fuzz_library_seeds <folder> <generated assets>\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  std::vector<std::filesystem::path> archives;
  for (const auto& entry : std::filesystem::directory_iterator(argv[2]))
    if (entry.path().extension() == ".zip")
      archives.push_back(entry.path());
  std::sort(archives.begin(), archives.end());
  const std::vector<std::uint8_t> atlas = assetgen::Painter::png(*assetgen::Painter::blank(4, 4));
  for (const auto& path : archives) {
    const engine::ZipArchive generated(readFile(path));
    const auto manifestBytes = generated.read("library.json");
    ordered_json manifest = ordered_json::parse(manifestBytes.begin(), manifestBytes.end());
    cut(manifest);
    const std::string text = manifest.dump();
    const std::string name = path.stem().string();
    write(folder / (name + ".json"), std::vector<std::uint8_t>(text.begin(), text.end()));
    assetgen::ZipWriter archive;
    archive.add("library.json", text);
    for (const auto& entry : generated.names()) {
      if (entry == "library.json")
        continue;
      if (std::filesystem::path(entry).extension() == ".png")
        archive.add(entry, atlas, false);
      else
        archive.add(entry, generated.read(entry));
    }
    write(folder / (name + ".zip"), archive.finish());
  }
  return archives.empty() ? 1 : 0;
}

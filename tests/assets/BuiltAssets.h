/*
 * Finds the built assets and the catalogue, unpacks generated zip archives in memory and gives
 * tests their manifest as JSON. Library chains the readers: it loads an archive's bytes, splits
 * them into entries, parses library.json and indexes movies and images by name. The free functions
 * below it answer questions about one movie's JSON. Scratch gives tests that generate files a
 * folder of their own. Missing files and damaged archives are reported by exceptions.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>
#include <zip.h>

// Reading helpers for the tests of the generated asset folder.
namespace built {

// The variable is looked up on every call, and null has to be caught before it is turned into a
// path.
inline std::filesystem::path assets() {
  const char* dir = std::getenv("KORVAXA_ASSETS");
  if (!dir) {
    throw std::runtime_error("KORVAXA_ASSETS is not set");
  }
  return dir;
}

inline std::filesystem::path catalogue() {
  return KORVAXA_CATALOGUE;
}

inline std::vector<std::uint8_t> bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read " + path.string());
  }
  // Stream buffer iterators take the raw bytes, whitespace included; an empty file gives an empty
  // vector.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The entries of a zip archive in archive order.
inline std::vector<std::pair<std::string, std::vector<std::uint8_t>>>
entries(const std::vector<std::uint8_t>& zipBytes) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 leaves the buffer with the caller: libzip reads straight from zipBytes, which must stay
  // alive until the archive is closed.
  zip_source_t* source = zip_source_buffer_create(zipBytes.data(), zipBytes.size(), 0, &error);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
  if (!archive) {
    // An archive that opened owns its source, but after a failed open the source is still ours to
    // free.
    zip_source_free(source);
    throw std::runtime_error(std::string("not a zip archive: ") + zip_error_strerror(&error));
  }
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> out;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
    std::vector<std::uint8_t> data(stat.size);
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    // An empty entry is not read at all; its 0 matches the expected size below.
    zip_int64_t got = data.empty() ? 0 : zip_fread(file, data.data(), data.size());
    zip_fclose(file);
    // A read error gives -1 and an early end gives fewer bytes, so both are caught here.
    if (got != static_cast<zip_int64_t>(data.size())) {
      zip_discard(archive);
      throw std::runtime_error(std::string("damaged entry ") + stat.name);
    }
    out.emplace_back(stat.name, std::move(data));
  }
  zip_discard(archive);
  return out;
}

inline std::string text(const std::vector<std::uint8_t>& data) {
  return {data.begin(), data.end()};
}

// The manifest of a generated archive and its movies by id.
struct Library {
  nlohmann::json manifest;
  std::map<std::string, nlohmann::json> movies;
  std::map<std::string, nlohmann::json> images;

  // Without a library.json entry the manifest stays null and the first at() throws. A movie id
  // that occurs twice keeps its last record.
  explicit Library(const std::string& name) {
    for (auto& [entry, data] : entries(bytes(assets() / (name + ".zip")))) {
      if (entry == "library.json") {
        manifest = nlohmann::json::parse(text(data));
      }
    }
    for (const nlohmann::json& movie : manifest.at("movies")) {
      movies[movie.at("id").get<std::string>()] = movie;
    }
    // Only the first texture group is indexed, across all of its atlases.
    for (const nlohmann::json& atlas : manifest.at("textureGroups").at(0).at("atlases")) {
      for (const nlohmann::json& texture : atlas.at("textures")) {
        images[texture.at("symbol").get<std::string>()] = texture;
      }
    }
  }

  const nlohmann::json& movie(const std::string& id) const { return movies.at(id); }
  // The symbol a movie's layer shows first.
  std::string firstRef(const std::string& id, const std::string& layer) const {
    for (const nlohmann::json& l : movie(id).at("layers")) {
      if (l.at("name") == layer) {
        return l.at("keyframes").at(0).at("ref").get<std::string>();
      }
    }
    throw std::runtime_error(id + " has no layer " + layer);
  }
};

// The movie's length is the furthest end of any layer: a last keyframe at index 10 lasting 5 gives
// 15. Keyframes must be in index order and no layer may be without them; a movie with no layers
// gives 0.
inline int frames(const nlohmann::json& movie) {
  int most = 0;
  for (const nlohmann::json& layer : movie.at("layers")) {
    const nlohmann::json& last = layer.at("keyframes").back();
    most = std::max(most, last.at("index").get<int>() + last.at("duration").get<int>());
  }
  return most;
}

// Labels come layer by layer in keyframe order, with duplicates kept.
inline std::vector<std::string> labels(const nlohmann::json& movie) {
  std::vector<std::string> out;
  for (const nlohmann::json& layer : movie.at("layers")) {
    for (const nlohmann::json& key : layer.at("keyframes")) {
      if (key.contains("label")) {
        out.push_back(key.at("label").get<std::string>());
      }
    }
  }
  return out;
}

inline std::vector<std::string> layerNames(const nlohmann::json& movie) {
  std::vector<std::string> out;
  for (const nlohmann::json& layer : movie.at("layers")) {
    out.push_back(layer.at("name").get<std::string>());
  }
  return out;
}

// A fresh folder under the system's temporary folder, removed with the object.
struct Scratch {
  std::filesystem::path path;
  Scratch() {
    // The process id keeps test programs running at once apart, and the counter separates objects
    // within one process.
    path = std::filesystem::temp_directory_path() /
           ("assetgen-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    // An earlier process with the same id may have left a folder behind.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~Scratch() { std::filesystem::remove_all(path); }
  static int& counter() {
    static int n = 0;
    return n;
  }
  void write(const std::filesystem::path& relative, const std::string& text) const {
    // An output stream does not create folders, so the parents must exist first.
    std::filesystem::create_directories((path / relative).parent_path());
    std::ofstream(path / relative) << text;
  }
};

} // namespace built

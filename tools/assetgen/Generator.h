#pragma once

#include "tools/assetgen/LibraryBuilder.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace assetgen {

// Builds the asset folder from the catalogue folder:
//   generator.json        the font the placeholders are lettered in
//   libraries/<name>.json one animation library each, written as <name>.zip (see LibraryBuilder)
//   textures.json         pictures written to textures/ as PNG or JPEG
//   particles.json        particle configurations and their textures, written to particals/
//   sounds.json           synthesized effects and tracks, written to audio/ as WAV
//   fonts.json            installed fonts copied to fonts/ under the names the game asks for
// A file whose bytes are already there is left untouched, so an unchanged asset keeps its time stamp.
class Generator {
public:
  Generator(std::filesystem::path catalogue, std::filesystem::path output);
  ~Generator();

  void run();
  // One library only; returns what it offers.
  LibraryFacts library(const std::string& name);
  std::vector<std::string> libraryNames() const;

  // Files written (changed or new) since construction.
  int written() const { return written_; }

private:
  void textures();
  void particles();
  void sounds();
  void fonts();
  void put(const std::filesystem::path& relative, const std::vector<std::uint8_t>& bytes);

  std::filesystem::path catalogue_;
  std::filesystem::path output_;
  std::unique_ptr<Painter> painter_;
  int written_ = 0;
};

} // namespace assetgen

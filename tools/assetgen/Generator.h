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
//   textures.json         pictures written to textures/ as JPEG or PNG, and flags (see paintFlag) as PNG
//   particles.json        particle configurations and their textures, written to particals/
//   sounds.json           synthesized effects and tracks, written to audio/ as WAV
//   fonts.json            installed fonts copied to fonts/ under the names the game asks for
// A file whose bytes are already there is left untouched, so an unchanged asset keeps its time stamp.
struct GeneratorOptions {
  // Letters every picture with its symbol name, for a developer looking for a symbol on screen.
  bool debugNames = false;
  // Where to write a contact sheet <library>.png of each library built; none when empty.
  std::filesystem::path contactSheets;
};

class Generator {
public:
  Generator(std::filesystem::path catalogue, std::filesystem::path output, GeneratorOptions options = {});
  ~Generator();

  // Builds the whole folder; returns what each library offers.
  std::vector<LibraryFacts> run();
  // One library only; returns what it offers.
  LibraryFacts library(const std::string& name);
  std::vector<std::string> libraryNames() const;

  // Files written (changed or new) since construction.
  int written() const { return written_; }
  // Every text lettered into the art so far.
  const std::vector<std::string>& lettered() const { return painter_->lettered(); }

private:
  void textures();
  void particles();
  void sounds();
  void fonts();
  void put(const std::filesystem::path& relative, const std::vector<std::uint8_t>& bytes);

  std::filesystem::path catalogue_;
  std::filesystem::path output_;
  GeneratorOptions options_;
  std::unique_ptr<Painter> painter_;
  int written_ = 0;
};

} // namespace assetgen

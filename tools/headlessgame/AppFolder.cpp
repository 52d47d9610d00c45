/*
 * Builds a temporary folder whose assets are symbolic links, and deletes it on destruction. Before
 * a file changes, the linked folders above it become real ones and its own link is dropped.
 * Writing starts with that same removal.
 */
#include "AppFolder.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

AppFolder::AppFolder() {
  const char* generated = std::getenv("KORVAXA_ASSETS");
  if (!generated)
    throw std::runtime_error("KORVAXA_ASSETS names no folder of generated assets");
  std::random_device seed;
  path_ = fs::temp_directory_path() / ("korvaxa-app-" + std::to_string(seed()));
  fs::create_directories(path_ / "assets");
  for (const auto& entry : fs::directory_iterator(generated))
    fs::create_symlink(entry.path(), path_ / "assets" / entry.path().filename());
}

AppFolder::~AppFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void AppFolder::write(const std::string& relative, const std::string& bytes) {
  // Opening a link for writing would truncate the file it points to, so the link goes first.
  remove(relative);
  std::ofstream(path_ / relative, std::ios::binary) << bytes;
}

void AppFolder::remove(const std::string& relative) {
  ownFolders(relative);
  fs::remove(path_ / relative);
}

void AppFolder::ownFolders(const std::string& relative) {
  fs::path folder = path_;
  // With "assets/textures/cover.jpg", assets is already real and skipped, while a linked textures
  // becomes a folder of links, which deeper parts meet in turn.
  for (const auto& part : fs::path(relative).parent_path()) {
    folder /= part;
    if (!fs::is_symlink(folder))
      continue;
    const fs::path linked = fs::read_symlink(folder);
    fs::remove(folder);
    fs::create_directory(folder);
    for (const auto& entry : fs::directory_iterator(linked))
      fs::create_symlink(entry.path(), folder / entry.path().filename());
  }
}

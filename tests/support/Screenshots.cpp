#include "Screenshots.h"

#include <cstdlib>

namespace fs = std::filesystem;

fs::path screenshotPath(const std::string& name) {
  // The test entry point sets KORVAXA_ASSETS to the build's assets; the screenshots sit beside them.
  const fs::path folder = fs::path(std::getenv("KORVAXA_ASSETS")).parent_path() / "screenshots";
  fs::create_directories(folder);
  return folder / (name + ".png");
}

#pragma once

#include <filesystem>
#include <string>

namespace engine {
class Driver;
}

// A private application folder: every generated asset linked in, so that a test may replace or remove one
// file without touching the build's.
class AppFolder {
public:
  AppFolder();
  ~AppFolder();
  AppFolder(const AppFolder&) = delete;
  AppFolder& operator=(const AppFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // `relative` as "assets/map.zip".
  void write(const std::string& relative, const std::string& bytes);
  void remove(const std::string& relative);

private:
  std::filesystem::path path_;
};

// Runs frames until the title screen is shown; throws std::runtime_error when it is not within 10 s.
void runUntilTitle(engine::Driver& driver);

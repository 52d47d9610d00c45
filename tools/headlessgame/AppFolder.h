#pragma once

#include <filesystem>
#include <string>

// A private application folder: every generated asset (of the folder KORVAXA_ASSETS names) linked in, so that a
// run may replace or remove one file without touching the build's.
class AppFolder {
public:
  AppFolder();
  ~AppFolder();
  AppFolder(const AppFolder&) = delete;
  AppFolder& operator=(const AppFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // `relative` as "assets/map.zip" or "assets/textures/cover.jpg".
  void write(const std::string& relative, const std::string& bytes);
  void remove(const std::string& relative);

private:
  // A linked folder on the way to `relative` becomes a folder of links, so that a change inside it leaves the
  // build's own files as they are.
  void ownFolders(const std::string& relative);

  std::filesystem::path path_;
};

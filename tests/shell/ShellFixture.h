#pragma once

#include "engine/testing/Driver.h"
#include "game/Game.h"
#include "game/Main.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// A private application folder: every generated asset linked in, so that a test may replace or remove one
// file without touching the build's. Scene archives the generator does not make yet are stood in for by a
// generated library archive.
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

// The real game on the headless driver and a private application folder.
struct Shell {
  explicit Shell(engine::DriverOptions options = {});

  // Makes the entry object, which sizes the stage and shows the loading picture; no frame has run yet.
  void enter();
  // Runs frames until the title screen is shown (at most 10 s of virtual time).
  void bootToTitle();
  Game& game() const { return *Game::inst; }
  bool traced(std::string_view fragment) const;
  int traceCount(std::string_view fragment) const;

  engine::Driver driver;
  AppFolder folder;
  std::unique_ptr<Main> main;
};

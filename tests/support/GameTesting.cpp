#include "GameTesting.h"

#include "engine/testing/Driver.h"
#include "game/Game.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

AppFolder::AppFolder() {
  const fs::path generated = std::getenv("KORVAXA_ASSETS");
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
  remove(relative);
  std::ofstream(path_ / relative, std::ios::binary) << bytes;
}

void AppFolder::remove(const std::string& relative) {
  fs::remove(path_ / relative);
}

void runUntilTitle(engine::Driver& driver) {
  const auto shown = [] { return Game::inst && Game::inst->currentShowingScene == "mainMenu"; };
  for (int i = 0; i < 600 && !shown(); ++i)
    driver.frame();
  if (!shown())
    throw std::runtime_error("the title screen was not shown within 10 s");
}

#include "ShellFixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

AppFolder::AppFolder() {
  const fs::path generated = std::getenv("KORVAXA_ASSETS");
  std::random_device seed;
  path_ = fs::temp_directory_path() / ("korvaxa-shell-" + std::to_string(seed()));
  fs::create_directories(path_ / "assets");
  for (const auto& entry : fs::directory_iterator(generated))
    fs::create_symlink(entry.path(), path_ / "assets" / entry.path().filename());
  for (const char* archive : {"map.zip", "windows.zip", "intro.zip", "menu_ingame.zip"})
    if (!fs::exists(path_ / "assets" / archive))
      fs::copy_file(generated / "pauseShop.zip", path_ / "assets" / archive);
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

Shell::Shell(engine::DriverOptions options) : driver(std::move(options)) {}

void Shell::enter() {
  main = std::make_unique<Main>(driver.services(), folder.path());
}

void Shell::bootToTitle() {
  if (!main)
    enter();
  for (int i = 0; i < 600 && !(Game::inst && Game::inst->currentShowingScene == "mainMenu"); ++i)
    driver.frame();
  if (!Game::inst || Game::inst->currentShowingScene != "mainMenu")
    throw std::runtime_error("the title screen was not shown within 10 s");
}

int Shell::traceCount(std::string_view fragment) const {
  const auto& lines = driver.traceLines();
  return static_cast<int>(std::count_if(
      lines.begin(), lines.end(), [&](const std::string& line) { return line.find(fragment) != std::string::npos; }));
}

bool Shell::traced(std::string_view fragment) const {
  return traceCount(fragment) > 0;
}

#include "TitleFixture.h"

#include "engine/display/DisplayObjectContainer.h"
#include "game/SaveRecord.h"
#include "utils/Base64.h"
#include "zembra/display/Movie.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

TitleGame::TitleGame(engine::DriverOptions options) : driver(std::move(options)) {
  const fs::path generated = std::getenv("KORVAXA_ASSETS");
  std::random_device seed;
  folder_ = fs::temp_directory_path() / ("korvaxa-title-" + std::to_string(seed()));
  fs::create_directories(folder_ / "assets");
  for (const auto& entry : fs::directory_iterator(generated))
    fs::create_symlink(entry.path(), folder_ / "assets" / entry.path().filename());
  for (const char* archive : {"map.zip", "windows.zip", "intro.zip"})
    if (!fs::exists(folder_ / "assets" / archive))
      fs::create_symlink(generated / "pauseShop.zip", folder_ / "assets" / archive);
}

TitleGame::~TitleGame() {
  main_.reset();
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

void TitleGame::boot(const engine::MemoryStorage::Entries& saved) {
  for (const auto& [key, value] : saved)
    driver.platform().storage().set(SaveRecord::slot, key, value);
  main_ = std::make_unique<Main>(driver.services(), folder_);
  for (int i = 0; i < 600 && !(Game::inst && Game::inst->currentShowingScene == "mainMenu"); ++i)
    driver.frame();
  if (!Game::inst || Game::inst->currentShowingScene != "mainMenu")
    throw std::runtime_error("the title screen was not shown within 10 s");
}

void TitleGame::tap(std::string_view path) {
  driver.tap(path);
  driver.frame();
}

zembra::Movie& TitleGame::movie(std::string_view path) const {
  auto* movie = dynamic_cast<zembra::Movie*>(driver.find(path).get());
  if (!movie)
    throw std::runtime_error(std::string(path) + " is not a movie");
  return *movie;
}

namespace {

engine::DisplayObject* named(engine::DisplayObject& from, std::string_view name) {
  auto* container = dynamic_cast<engine::DisplayObjectContainer*>(&from);
  if (!container)
    return nullptr;
  for (const auto& child : container->children())
    if (child->name() == name)
      return child.get();
  for (const auto& child : container->children())
    if (auto* found = named(*child, name))
      return found;
  return nullptr;
}

} // namespace

engine::DisplayObject& TitleGame::below(engine::DisplayObject& from, std::string_view path) {
  engine::DisplayObject* at = &from;
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    at = named(*at, path.substr(start, end - start));
    if (!at)
      throw std::runtime_error("nothing at " + std::string(path) + " below " + from.name());
    start = end + 1;
  }
  return *at;
}

engine::MemoryStorage::Entries TitleGame::savedSlot() {
  return driver.platform().storage().flushed(SaveRecord::slot);
}

std::string TitleGame::savedLanguage() {
  const auto slot = savedSlot();
  const auto entry = slot.find(SaveRecord::mainEntry);
  if (entry == slot.end())
    return "";
  return nlohmann::json::parse(Base64::decode(entry->second)).at("gameVars").at("language").get<std::string>();
}

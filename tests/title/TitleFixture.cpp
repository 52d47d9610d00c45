#include "TitleFixture.h"

#include "engine/display/DisplayObjectContainer.h"
#include "game/SaveRecord.h"
#include "utils/Base64.h"
#include "zembra/display/Movie.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

TitleGame::TitleGame(engine::DriverOptions options) : driver(std::move(options)) {}

TitleGame::~TitleGame() {
  main_.reset();
}

void TitleGame::boot(const engine::MemoryStorage::Entries& saved) {
  for (const auto& [key, value] : saved)
    driver.platform().storage().set(SaveRecord::slot, key, value);
  main_ = std::make_unique<Main>(driver.services(), folder_.path());
  runUntilTitle(driver);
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

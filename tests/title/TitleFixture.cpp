/*
 * Drives the booted game by name path and reads back what it saved. A path that leads nowhere, or
 * to an object of another kind, becomes an exception naming that path.
 */
#include "TitleFixture.h"

#include "engine/display/DisplayObjectContainer.h"
#include "model/Base64.h"
#include "model/SaveRecord.h"
#include "zembra/display/Movie.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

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

engine::DisplayObject& TitleGame::below(engine::DisplayObject& from, std::string_view path) {
  auto found = engine::Driver::findBelow(from, path);
  if (!found)
    throw std::runtime_error("nothing at " + std::string(path) + " below " + from.name());
  return *found;
}

std::string TitleGame::savedLanguage() {
  const auto slot = savedSlot();
  // The language comes from the stored record, not the running game: a slot without the main entry
  // gives an empty string, while a record lacking the language makes at() throw.
  const auto entry = slot.find(SaveRecord::mainEntry);
  if (entry == slot.end())
    return "";
  return nlohmann::json::parse(Base64::decode(entry->second)).at("gameVars").at("language").get<std::string>();
}

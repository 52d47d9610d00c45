#pragma once

#include "model/creatures/CatCreature.h"
#include "model/creatures/DogCreature.h"
#include "model/creatures/RatCreature.h"
#include "model/creatures/TurtleCreature.h"
#include "engine/core/MemoryStorage.h"
#include "model/SaveRecord.h"
#include "model/Base64.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// What an item keeps that the record may store: count, level and duration.
struct ItemValues {
  int num = 0;
  int level = 0;
  int duration = 0;

  bool operator==(const ItemValues&) const = default;
};

inline std::map<std::string, ItemValues> itemValues(const std::map<std::string, ShopItem>& items) {
  std::map<std::string, ItemValues> values;
  for (const auto& [id, item] : items)
    values[id] = {item.num, item.level, item.duration};
  return values;
}

// The parts of the game a save record reaches, made without the rest of the game: the four playable
// creatures in registry order, the dog's PvP opponent and a continent's row (neither saved), their
// availability, the item table and the shared records.
struct SavedParts {
  engine::Random random;
  DogCreature dog{random};
  CatCreature cat{random};
  RatCreature rat{random};
  TurtleCreature turtle{random};
  DogCreature enemyDog{random};
  std::array<bool, 4> available = {true, true, false, false};
  ShopItems items = startingShopItems();
  GameVars gameVars;
  std::string selectedChar = "dog";
  // gameVars.language at each activation of the language.
  std::vector<std::string> languagesLoaded;

  std::array<PlayableCreature*, 4> creatures() { return {&dog, &cat, &rat, &turtle}; }

  SaveState state() {
    SaveState state{gameVars, selectedChar, {}, items, [this] { languagesLoaded.push_back(gameVars.language); }};
    const char* names[] = {"dog", "cat", "rat", "turtle"};
    for (std::size_t i = 0; i < 4; ++i)
      state.creatures.push_back({names[i], &available[i], creatures()[i], true});
    state.creatures.push_back({"enemydog", nullptr, &enemyDog, false});
    state.creatures.push_back({"europe_enemies", nullptr, nullptr, false});
    return state;
  }
};

inline std::string slotEntry(engine::MemoryStorage& storage, const char* entry) {
  return storage.get(SaveRecord::slot, entry).value_or("");
}

inline nlohmann::json decodedEntry(engine::MemoryStorage& storage, const char* entry) {
  return nlohmann::json::parse(Base64::decode(slotEntry(storage, entry)));
}

// A record as an older version or a damaged device left it: tests/fixtures/save/<name>.json holds the slot's
// entries, each either as the JSON it encodes or, where it is a text, as the stored text itself.
inline nlohmann::json fixture(const std::string& name) {
  const char* source = std::getenv("KORVAXA_SOURCE");
  std::ifstream file(std::string(source ? source : ".") + "/tests/fixtures/save/" + name + ".json");
  if (!file)
    throw std::runtime_error("no fixture " + name);
  std::stringstream text;
  text << file.rdbuf();
  return nlohmann::json::parse(text.str());
}

inline void storeEntries(engine::MemoryStorage& storage, const nlohmann::json& entries) {
  for (const auto& [entry, content] : entries.items())
    storage.set(SaveRecord::slot, entry,
                content.is_string() ? content.get<std::string>() : Base64::encode(content.dump()));
}

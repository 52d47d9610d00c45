#pragma once

#include "engine/core/MemoryStorage.h"
#include "model/Base64.h"
#include "model/SaveRecord.h"

#include <nlohmann/json.hpp>
#include <string>

// An entry of the save slot read back as the JSON it stores (the game keeps each entry as Base64 of its JSON).
inline nlohmann::json decodedEntry(const std::string& stored) {
  return nlohmann::json::parse(Base64::decode(stored));
}

// The record of a slot's entries, its main entry decoded, or null when the slot holds none.
inline nlohmann::json decodedRecord(const engine::MemoryStorage::Entries& slot) {
  const auto entry = slot.find(SaveRecord::mainEntry);
  return entry == slot.end() ? nlohmann::json(nullptr) : decodedEntry(entry->second);
}

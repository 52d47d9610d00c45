#pragma once

#include "game/GameVars.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Storage;
}

class PlayableCreature;

// One playable row of the creature registry as the save record reaches it.
struct SavedCreatureRow {
  std::string name;
  bool& available;
  PlayableCreature& creature;
};

// The game's state that a full save gathers and a load restores, each part reached in place.
struct SaveState {
  GameVars& gameVars;
  std::string& selectedChar;
  // The playable registry rows, in registry order.
  std::vector<SavedCreatureRow> creatures;
  // The item values, in the order of SaveRecord::shopItemMembers.
  std::array<int*, 11> shopItems;
  // Activates the language of gameVars.language.
  std::function<void()> loadLang;
};

// The save record in the local storage slot: `savedObject` holds Base64 of the UTF-8 JSON of the selected
// creature, the playable creatures' progress, gameVars and the shop items; `savedObject2` the energy clock's
// stamp. Nothing is written before a load has run, so a save made during start-up cannot replace stored
// progress with defaults. Entries that a load could not read are copied to backup entries of the slot before
// the first save overwrites them.
class SaveRecord {
public:
  static constexpr const char* slot = "wbb6_gjgkewjclesxj_90";
  static constexpr const char* mainEntry = "savedObject";
  static constexpr const char* stampEntry = "savedObject2";
  static constexpr const char* mainBackupEntry = "savedObjectBackup";
  static constexpr const char* stampBackupEntry = "savedObject2Backup";
  static constexpr std::array<const char*, 11> shopItemMembers = {"def_buff",  "heal",       "cure",          "curse",
                                                                  "bers_buff", "spike_buff", "random_skills", "slot",
                                                                  "energy",    "stimpack",   "battery"};

  enum class Outcome { FirstStart, Restored, Migrated };

  // Restores from `store` in the record's order: creatures, items, selected creature, gameVars, language,
  // stamp, migrations. A failure throws std::runtime_error at the step it happens in; what earlier steps
  // restored stays and nothing is written. A stored value of the wrong type keeps the default and is traced.
  // From here on the saves go to `store`. The caller makes the full save that a first start or a migration
  // asks for.
  Outcome load(engine::Storage& store, SaveState& state);

  // True once a load has run; the saves need it.
  bool bound() const { return store_ != nullptr; }
  // Both entries, dated `stampMs`: gameVars.lastLocalTime is set to it first, so a save dated now restarts the
  // energy count.
  void writeFull(SaveState& state, double stampMs);
  // The stamp entry alone.
  void writeStamp(double timeMs);

private:
  engine::Storage& store() const;
  void backupUnread();
  void flush();

  engine::Storage* store_ = nullptr;
  // The entries of a load that failed, waiting to be copied to their backups.
  std::map<std::string, std::string> unread_;
};

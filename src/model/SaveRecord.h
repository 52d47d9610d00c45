#pragma once

#include "model/GameVars.h"
#include "model/ShopItem.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Storage;
}

class PlayableCreature;

// One row of the creature registry as the save record reaches it.
struct SavedCreatureRow {
  std::string name;
  // Rows without the flag (those not playable) take none from the record.
  bool* available;
  // Null on rows whose creature keeps no progress of its own (the continents').
  PlayableCreature* creature;
  // The playable rows are the ones saved.
  bool playable;
};

// The game's state that a full save gathers and a load restores, each part reached in place.
struct SaveState {
  GameVars& gameVars;
  std::string& selectedChar;
  // Every row of the creature registry, in registry order.
  std::vector<SavedCreatureRow> creatures;
  // The item table keyed by item id.
  std::map<std::string, ShopItem>& shopItems;
  // Activates the language of gameVars.language.
  std::function<void()> loadLang;
};

// One member of the stored shop items: the item of the same id and the field of it the member holds.
struct ShopItemMember {
  const char* name;
  int ShopItem::*field;
  // Raised to 0 when stored negative.
  bool clamped;
};

// The save record in the local storage slot: `savedObject` holds Base64 of the UTF-8 JSON of the selected
// creature, the playable creatures' progress, gameVars and the shop items; `savedObject2` the energy clock's
// stamp. Nothing is written before a load has run, so a save made during start-up cannot replace stored
// progress with defaults. A record that a load could not restore is copied aside before the first save
// overwrites it: one that still decodes (a later version's, one whose stamp is lost) to the backup entries, one
// that does not beside them, so that a damaged record never replaces the newest readable copy.
class SaveRecord {
public:
  static constexpr const char* slot = "wbb6_gjgkewjclesxj_90";
  static constexpr const char* mainEntry = "savedObject";
  static constexpr const char* stampEntry = "savedObject2";
  static constexpr const char* mainBackupEntry = "savedObjectBackup";
  static constexpr const char* stampBackupEntry = "savedObject2Backup";
  static constexpr const char* mainUnreadableEntry = "savedObjectUnreadable";
  static constexpr const char* stampUnreadableEntry = "savedObject2Unreadable";
  static constexpr ShopItemMember shopItemMembers[] = {
      {"def_buff", &ShopItem::num, false},      {"heal", &ShopItem::num, false},
      {"cure", &ShopItem::num, false},          {"curse", &ShopItem::num, false},
      {"bers_buff", &ShopItem::num, false},     {"spike_buff", &ShopItem::num, false},
      {"random_skills", &ShopItem::num, false}, {"slot", &ShopItem::level, true},
      {"energy", &ShopItem::level, true},       {"stimpack", &ShopItem::duration, true},
      {"battery", &ShopItem::num, false},
  };

  enum class Outcome { FirstStart, Restored, Migrated };

  // Restores from `store` in the record's order: creatures, items, selected creature, gameVars, language,
  // stamp, migrations. A failure throws std::runtime_error at the step it happens in; what earlier steps
  // restored stays and nothing is written; a slot that the storage cannot read fails as an unreadable record
  // does. A stored value of the wrong type, and a name or index that points at nothing the game has, keeps the
  // default and is traced.
  // From here on the saves go to `store`. The caller makes the full save that a first start or a migration
  // asks for.
  Outcome load(engine::Storage& store, SaveState& state);

  // True once a load has run; the saves need it.
  bool bound() const { return store_ != nullptr; }
  // Both entries, dated `stampMs`: gameVars.lastLocalTime is set to it first, so a save dated now restarts the
  // energy count. Throws std::runtime_error with the cause when the slot cannot be written.
  void writeFull(SaveState& state, double stampMs);
  // The stamp entry alone; throws as writeFull does.
  void writeStamp(double timeMs);

private:
  engine::Storage& store() const;
  void backupUnread();
  void flush();

  // The entries of a load that failed, waiting to be copied aside.
  struct Unread {
    std::string main;
    std::optional<std::string> stamp;
    // The main entry decodes to a record.
    bool readable = false;
  };

  engine::Storage* store_ = nullptr;
  std::optional<Unread> unread_;
};

/*
 * Turns the game state into two Base64 entries of JSON text in one storage slot, the main record
 * and a time stamp, and back. Loading restores the creatures, shop items, selected creature, game
 * variables and stamp in that order and then migrates. A missing member that a step needs ends the
 * load with an exception; a value of the wrong type or out of range is mostly traced and the
 * default kept. After a failed load the raw entries wait in unread_, and the next write copies
 * them aside first. load must run before a write, because it supplies the store.
 */
#include "model/SaveRecord.h"

#include "engine/core/Storage.h"
#include "engine/core/Trace.h"
#include "model/Base64.h"
#include "model/JsonTable.h"
#include "model/creatures/Int32.h"
#include "model/creatures/PlayableCreature.h"
#include "model/creatures/WorldCup.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

namespace {

using Json = nlohmann::ordered_json;
// A stored record is read into a flat table: the reader only looks values up.
using Stored = JsonTable::Value;

// Ends the load. Thrown while load is restoring, it also makes load keep the raw entries for a
// later backup.
[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error("save record: " + what);
}

// An empty path stands for the record's root: "" and "gameVars" give "gameVars", and "gameVars"
// and "money" give "gameVars.money".
std::string member(const std::string& path, const char* key) {
  return path.empty() ? key : path + "." + key;
}

std::string element(const std::string& path, std::size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

// This only leaves a trace. The default is kept because the reader that failed did not touch its
// target.
void wrongType(const std::string& path) {
  engine::trace("save record: " + path + " has the wrong type; the default is kept");
}

// A name or index that points at nothing the game has: a later screen would look it up and fail.
void outOfRange(const std::string& path) {
  engine::trace("save record: " + path + " is out of range; the default is kept");
}

// A creature starts with three skill slots and the shop sells up to three more.
constexpr std::int32_t fewestSkillSlots = 3;
constexpr std::int32_t mostSkillSlots = 6;
// The mod creature is made of two genes of each of the four categories.
constexpr std::size_t modGenes = 8;

// Whole numbers as JSON integers, as the record has always stored its times.
Json number(double value) {
  // Below 2^53 a double holds whole numbers exactly and the cast fits, so 1500.0 is stored as 1500
  // while 0.5 stays a fraction. The size test comes before the cast, which would be undefined for
  // a value beyond the integer's range.
  if (std::trunc(value) == value && std::fabs(value) < 9007199254740992.0)
    return Json(static_cast<std::int64_t>(value));
  return Json(value);
}

// The replace handler puts a substitute character where a string holds invalid UTF-8. With the
// library's default handler such a name would throw and stop the whole save.
std::string encode(const Json& json) {
  return Base64::encode(json.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// The table cannot be copied, so it is built directly in the caller's variable. Values point into
// that table, and the caller must keep it alive while it uses them.
JsonTable decode(const std::string& entry, const char* name) {
  try {
    return JsonTable(Base64::decode(entry));
  } catch (const Json::exception& error) {
    fail(std::string(name) + " is not JSON: " + error.what());
  }
}

// A member that a step reads: its absence ends the load.
Stored need(Stored record, const char* key, const std::string& path) {
  // A lookup in something that is not an object finds nothing, so a record of the wrong type is
  // reported here as a missing member.
  const auto found = record.find(key);
  if (!found)
    fail(member(path, key) + " is missing");
  return *found;
}

// A list that a step restores by position onto a table of `tableSize` rows.
Stored needList(Stored record, const char* key, const std::string& path, std::size_t tableSize) {
  const Stored list = need(record, key, path);
  if (!list.isArray())
    fail(member(path, key) + " is not a list");
  // A shorter list is accepted and leaves the rows past its end at their defaults. A longer one
  // would make the callers index past the table.
  if (list.size() > tableSize)
    fail(member(path, key) + " holds " + std::to_string(list.size()) + " rows, the table " + std::to_string(tableSize));
  return list;
}

// Each record's members in one place, for the writer and the reader alike.
template <class F> void fields(TutorialFlags& t, F&& f) {
  // The strings are the keys in the stored text, so a changed one no longer finds the value in
  // existing records. A member left out here is neither written nor read.
  f("comix", t.comix);
  f("firstBattle", t.firstBattle);
  f("lab_new", t.lab_new);
  f("map_1", t.map_1);
  f("lab_mutate", t.lab_mutate);
  f("map_2", t.map_2);
  f("firstShop", t.firstShop);
  f("slot", t.slot);
  f("refresh", t.refresh);
  f("lowHealth", t.lowHealth);
  f("stimpack", t.stimpack);
  f("changelook", t.changelook);
  f("lowEnergy", t.lowEnergy);
  f("upgrade", t.upgrade);
  f("pvp", t.pvp);
  f("rate", t.rate);
  f("challenges", t.challenges);
  f("newrat", t.newrat);
  f("newturtle", t.newturtle);
  f("modchallenge", t.modchallenge);
}

template <class F> void fields(MultiplayerStats& m, F&& f) {
  f("nickname", m.nickname);
  f("wins", m.wins);
  f("loses", m.loses);
  f("points", m.points);
  f("rank", m.rank);
  f("streak", m.streak);
  f("cups", m.cups);
}

template <class F> void fields(RankupState& r, F&& f) {
  f("rank", r.rank);
  f("stars", r.stars);
  f("position", r.position);
  f("enemyLookId", r.enemyLookId);
  f("randomNumber", r.randomNumber);
}

template <class F> void fields(ModChallengeState& m, F&& f) {
  f("wins", m.wins);
  f("winArr", m.winArr);
  f("life", m.life);
  f("maxlife", m.maxlife);
  f("baseCreature", m.baseCreature);
  // An empty look or skills list is stored as null, which the reader turns back into none.
  f("look", m.look);
  f("skills", m.skills);
  f("name", m.name);
  f("dead", m.dead);
  f("canrise", m.canrise);
  f("maxwins", m.maxwins);
}

template <class F> void fields(Challenges& c, F&& f) {
  // Both members are records themselves, so the visitor goes down into their own fields.
  f("rankup", c.rankup);
  f("mod", c.mod);
}

template <class F> void fields(GameVars& g, F&& f) {
  f("language", g.language);
  f("showPrefight", g.showPrefight);
  f("quality", g.quality);
  f("sound", g.sound);
  f("music", g.music);
  f("energy", g.energy);
  f("energyMax", g.energyMax);
  f("lastLocalTime", g.lastLocalTime);
  f("money", g.money);
  f("gems", g.gems);
  f("tutorial", g.tutorial);
  f("multiplayer", g.multiplayer);
  f("currentMode", g.currentMode);
  f("lastBonusDayTime", g.lastBonusDayTime);
  f("bonusChain", g.bonusChain);
  f("challenges", g.challenges);
}

// A type counts as a record when a fields overload accepts it. This sends such types to the
// member-by-member templates and the rest to the plain overloads.
template <class Record>
concept Visitable = requires(Record r) {
  fields(r, [](const char*, auto&) {});
};

// Declared ahead because a record can hold an optional and an optional can hold a record, so each
// template must be able to find the other.
template <class T> bool read(Stored value, std::optional<T>& out, const std::string& path);
template <Visitable Record> bool read(Stored value, Record& out, const std::string& path);
template <class T> Json write(const std::optional<T>& value);
template <Visitable Record> Json write(const Record& record);

// The readers answer false, leaving `out` untouched, when the stored value has another type.
bool read(Stored value, bool& out, const std::string&) {
  if (!value.isBoolean())
    return false;
  out = value.boolean();
  return true;
}

bool read(Stored value, std::int32_t& out, const std::string&) {
  if (!value.isNumber())
    return false;
  // The table keeps numbers as doubles, so a stored whole number needs this conversion as well.
  out = toInt32(value.number());
  return true;
}

bool read(Stored value, double& out, const std::string&) {
  if (!value.isNumber())
    return false;
  out = value.number();
  return true;
}

bool read(Stored value, std::string& out, const std::string&) {
  if (!value.isString())
    return false;
  out = std::string(value.string());
  return true;
}

template <std::size_t N> bool read(Stored value, std::array<int, N>& out, const std::string& path) {
  // The length must match exactly: a gems list of three or five numbers is refused as a whole.
  if (!value.isArray() || value.size() != N)
    return false;
  // The numbers gather in a local array first. If the third element were a string, the first two
  // would not have reached the target.
  std::array<int, N> numbers{};
  for (std::size_t i = 0; i < N; ++i)
    if (!read(value[i], numbers[i], path))
      return false;
  out = numbers;
  return true;
}

bool read(Stored value, std::vector<int>& out, const std::string& path) {
  if (!value.isArray())
    return false;
  std::vector<int> numbers(value.size());
  for (std::size_t i = 0; i < value.size(); ++i)
    if (!read(value[i], numbers[i], path))
      return false;
  out = std::move(numbers);
  return true;
}

bool read(Stored value, std::vector<LookPart>& out, const std::string& path) {
  if (!value.isArray())
    return false;
  // One bad part refuses the whole look, and the target stays as it was because the parts gather
  // in a local list.
  std::vector<LookPart> parts(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const Stored part = value[i];
    if (!part.isObject())
      return false;
    const auto name = part.find("name");
    // A part must have its name and frame. The filter may be absent and then keeps the value a new
    // part has, but a filter of the wrong type fails the part.
    const auto frame = part.find("frame");
    const auto filter = part.find("filter");
    if (!name || !frame || !read(*name, parts[i].name, path) || !read(*frame, parts[i].frame, path) ||
        (filter && !read(*filter, parts[i].filter, path)))
      return false;
  }
  out = std::move(parts);
  return true;
}

// null stands for none.
template <class T> bool read(Stored value, std::optional<T>& out, const std::string& path) {
  // Emptying counts as a successful read, so a stored null replaces a default instead of keeping
  // it.
  if (value.isNull()) {
    out.reset();
    return true;
  }
  // The inner value starts from its type's own defaults, not from what the optional held, so
  // members missing from a stored mod record get the defaults of a new one.
  T inner;
  if (!read(value, inner, path))
    return false;
  out = std::move(inner);
  return true;
}

template <class T> void take(Stored value, T& field, const std::string& path) {
  if (!read(value, field, path))
    wrongType(path);
}

// Only a sub-record reads with its own path (for its members'); for every other member the path is made when
// a message needs it, as a record holds thousands of members.
template <class T> constexpr bool readsWithPath = Visitable<T>;
// An optional follows what it holds: the optional mod record needs a path for its members, while
// the optional list of skills does not.
template <class T> constexpr bool readsWithPath<std::optional<T>> = Visitable<T>;

template <class T> void takeAt(Stored value, T& field, const std::string& path, const char* key) {
  // In the other branch the parent's path is passed, which is enough because those readers build
  // no message from it. The full path is put together only after a failure.
  if constexpr (readsWithPath<T>)
    take(value, field, member(path, key));
  else if (!read(value, field, path))
    wrongType(member(path, key));
}

// Absence throws, while a wrong type is only traced and leaves the field alone.
template <class T> void takeMember(Stored record, const char* key, T& field, const std::string& path) {
  takeAt(need(record, key, path), field, path, key);
}

// Members of gameVars that an older record lacks keep their defaults.
template <class T> void takeIfPresent(Stored record, const char* key, T& field, const std::string& path) {
  if (const auto found = record.find(key))
    takeAt(*found, field, path, key);
}

Json write(bool value) {
  return value;
}
Json write(int value) {
  return value;
}
Json write(double value) {
  return number(value);
}
Json write(const std::string& value) {
  return value;
}
template <std::size_t N> Json write(const std::array<int, N>& value) {
  return value;
}
Json write(const std::vector<int>& value) {
  return value;
}
Json write(const std::vector<LookPart>& look) {
  Json parts = Json::array();
  for (const LookPart& part : look) {
    // The library makes an object from a list of key and value pairs. The filter is added
    // afterwards so that parts without it store two members.
    Json stored{{"name", part.name}, {"frame", part.frame}};
    // Only the darkened far limbs carry the member.
    if (part.filter)
      stored["filter"] = true;
    parts.push_back(std::move(stored));
  }
  return parts;
}
template <class T> Json write(const std::optional<T>& value) {
  return value ? write(*value) : Json(nullptr);
}

template <Visitable Record> Json write(const Record& record) {
  // The ordered JSON type keeps members in the order they are added, so the text follows the order
  // of the fields function.
  Json out = Json::object();
  // The visitor hands out non-const references; the writer only reads them.
  fields(const_cast<Record&>(record), [&](const char* key, const auto& value) { out[key] = write(value); });
  return out;
}

// A sub-record of gameVars: its members in turn keep their defaults when absent or of the wrong type.
template <Visitable Record> bool read(Stored value, Record& out, const std::string& path) {
  if (!value.isObject())
    return false;
  // Starting from a copy of the target keeps the present value of members that are absent or
  // unreadable. Their failures are traced by takeIfPresent and do not fail the record, so false
  // means that the value was no object.
  Record record = out;
  fields(record, [&](const char* key, auto& field) { takeIfPresent(value, key, field, path); });
  out = std::move(record);
  return true;
}

// Brings a record of an older version up to date; true when anything changed.
bool migrate(GameVars& vars, Stored stored) {
  bool migrated = false;
  // The checks ask the stored record and not vars, since a default already in vars cannot be told
  // from a stored value.
  const auto mode = stored.find("currentMode");
  if (!mode || *mode == "") {
    vars.currentMode = "worldcup";
    vars.lastBonusDayTime = 0;
    vars.multiplayer.streak = 0;
    vars.multiplayer.cups = 0;
    vars.tutorial.challenges = false;
    // The mod challenge is left empty here on purpose of the last step, which then runs too and
    // fills it in.
    vars.challenges = Challenges{RankupState{1, 0, "samerica", "samerica2-3", 0.123}, std::nullopt};
    migrated = true;
  }
  if (!stored.find("bonusChain")) {
    vars.tutorial.newrat = false;
    vars.bonusChain = 0;
    migrated = true;
  }
  // Empty when the member was absent, null or of the wrong type, because readGameVars clears it
  // before reading, or when the first step has just replaced the challenges.
  if (!vars.challenges.mod) {
    vars.tutorial.newturtle = false;
    vars.tutorial.modchallenge = false;
    vars.challenges.mod = ModChallengeState{};
    migrated = true;
  }
  return migrated;
}

// Stores one creature's progress; the row must have a creature. Genes, continents, cups and fights
// are written in table order, and the reader matches them by position without looking at the ids,
// so reordering a table would give progress to the wrong rows.
Json creatureJson(const SavedCreatureRow& row) {
  const PlayableCreature& creature = *row.creature;
  Json genes = Json::array();
  for (const Gene& gene : creature.skills)
    genes.push_back(
        Json{{"id", gene.id}, {"enabled", gene.enabled}, {"justAdded", gene.justAdded}, {"upgrade", gene.upgrade}});
  Json continents = Json::array();
  for (const CupTournament& continent : creature.worldCup.tournament) {
    Json cups = Json::array();
    for (const CupLevel& cup : continent.levels) {
      Json fights = Json::array();
      for (const CupFight& fight : cup.enemies)
        fights.push_back(Json{{"id", fight.id}, {"completed", fight.completed}});
      cups.push_back(Json{{"id", cup.id},
                          {"locked", cup.locked},
                          {"completed", cup.completed},
                          {"started", cup.started},
                          {"enemies", std::move(fights)}});
    }
    continents.push_back(Json{{"id", continent.id}, {"levels", std::move(cups)}});
  }
  return Json{{"name", row.name},
              {"available", row.available && *row.available},
              {"creatureName", creature.creatureName},
              {"level", creature.level},
              {"skills", std::move(genes)},
              {"skillSlots", creature.skillSlots},
              {"look", write(creature.look)},
              {"exp", creature.exp},
              {"worldCup", std::move(continents)}};
}

// A part shows frame 0 (its own shape, or no extra) or a frame that one of the creature's genes puts on it; the
// far limbs show the near ones'.
bool frameExists(const PlayableCreature& creature, const LookPart& part) {
  if (part.frame == 0)
    return true;
  std::string_view shown = part.name;
  if (shown == "leg2")
    shown = "leg1";
  else if (shown == "arm2")
    shown = "arm1";
  // A second arm at frame 3 therefore passes when some gene's look is "arm1" at frame 3. Whether
  // that gene is enabled plays no part.
  return std::any_of(creature.skills.begin(), creature.skills.end(),
                     [&](const Gene& gene) { return gene.look.name == shown && gene.look.frame == part.frame; });
}

// A look replaces the creature's whole, so it must name its ten parts in their order.
bool namesTheParts(const std::vector<LookPart>& look, const PlayableCreature& creature) {
  // This form of equal compares the lengths too, so a look with a part too few or too many fails.
  return std::equal(look.begin(), look.end(), creature.look.begin(), creature.look.end(),
                    [](const LookPart& stored, const LookPart& part) { return stored.name == part.name; });
}

bool framesExist(const std::vector<LookPart>& look, const PlayableCreature& creature) {
  return std::all_of(look.begin(), look.end(), [&](const LookPart& part) { return frameExists(creature, part); });
}

void restoreLook(Stored stored, PlayableCreature& creature, const std::string& path) {
  const Stored value = need(stored, "look", path);
  std::vector<LookPart> look;
  // The order matters: the names are compared only once the look has been read, and the frames
  // only once the names fit. A single bad part keeps the creature's whole present look.
  if (!read(value, look, path) || !namesTheParts(look, creature))
    wrongType(member(path, "look"));
  else if (!framesExist(look, creature))
    outOfRange(member(path, "look"));
  else
    creature.look = std::move(look);
}

void restoreSkillSlots(Stored stored, PlayableCreature& creature, const std::string& path) {
  // Starts from the present count, so after a value of the wrong type the range check sees the old
  // count again. A stored 7 is refused, not lowered to 6.
  std::int32_t slots = creature.skillSlots;
  takeMember(stored, "skillSlots", slots, path);
  if (slots < fewestSkillSlots || slots > mostSkillSlots)
    outOfRange(member(path, "skillSlots"));
  else
    creature.skillSlots = slots;
}

void restoreCupTable(Stored stored, WorldCup& worldCup, const std::string& path) {
  // Each level is checked against the size of its own table before it is indexed. A list that is
  // missing or too long ends the load, while a flag of the wrong type costs only that flag.
  const Stored continents = needList(stored, "worldCup", path, worldCup.tournament.size());
  const std::string continentsPath = member(path, "worldCup");
  for (std::size_t c = 0; c < continents.size(); ++c) {
    const std::string continentPath = element(continentsPath, c);
    CupTournament& continent = worldCup.tournament[c];
    const Stored cups = needList(continents[c], "levels", continentPath, continent.levels.size());
    const std::string cupsPath = member(continentPath, "levels");
    for (std::size_t l = 0; l < cups.size(); ++l) {
      const std::string cupPath = element(cupsPath, l);
      CupLevel& cup = continent.levels[l];
      takeMember(cups[l], "locked", cup.locked, cupPath);
      takeMember(cups[l], "completed", cup.completed, cupPath);
      takeMember(cups[l], "started", cup.started, cupPath);
      const Stored fights = needList(cups[l], "enemies", cupPath, cup.enemies.size());
      const std::string fightsPath = member(cupPath, "enemies");
      // Only the completed flag is restored; the fight's id stays the one in the table.
      for (std::size_t f = 0; f < fights.size(); ++f)
        takeMember(fights[f], "completed", cup.enemies[f].completed, element(fightsPath, f));
    }
  }
}

void restoreCreature(Stored stored, SaveState& state, const std::string& path) {
  const Stored name = need(stored, "name", path);
  const auto row = std::find_if(state.creatures.begin(), state.creatures.end(),
                                [&](const SavedCreatureRow& candidate) { return name == candidate.name; });
  // An entry whose name matches no row, or is not a string, is passed over without a trace and its
  // other members are not read.
  if (row == state.creatures.end())
    return;
  if (!row->creature) {
    engine::trace("save record: " + path + " names " + row->name + ", which keeps no progress; skipped");
    return;
  }
  PlayableCreature& creature = *row->creature;
  // The genes themselves come from the creature's table. The record only restores their three
  // progress members, by position.
  const Stored genes = needList(stored, "skills", path, creature.skills.size());
  const std::string genesPath = member(path, "skills");
  for (std::size_t k = 0; k < genes.size(); ++k) {
    const std::string genePath = element(genesPath, k);
    Gene& gene = creature.skills[k];
    takeMember(genes[k], "enabled", gene.enabled, genePath);
    takeMember(genes[k], "justAdded", gene.justAdded, genePath);
    takeMember(genes[k], "upgrade", gene.upgrade, genePath);
  }
  restoreCupTable(stored, creature.worldCup, path);
  // The cat is always available.
  if (row->available && row->name != "cat")
    takeMember(stored, "available", *row->available, path);
  takeMember(stored, "creatureName", creature.creatureName, path);
  takeMember(stored, "level", creature.level, path);
  restoreSkillSlots(stored, creature, path);
  restoreLook(stored, creature, path);
  takeMember(stored, "exp", creature.exp, path);
}

void restoreShopItems(Stored record, SaveState& state) {
  const Stored items = need(record, "shopItems", "");
  if (!items.isObject())
    fail("shopItems is not a record");
  for (const ShopItemMember& stored : SaveRecord::shopItemMembers) {
    // The member table names both the item and which of its numbers is stored, through a pointer
    // to member. The writer walks the same table, so the two agree on the keys.
    int& field = state.shopItems.at(stored.name).*stored.field;
    int value = field;
    // A member that an older record lacks leaves its item as it is, as gameVars members do.
    takeIfPresent(items, stored.name, value, "shopItems");
    // For a clamped member a stored -2 becomes 0; other members keep a negative value.
    field = stored.clamped && value < 0 ? 0 : value;
  }
}

void restoreSelectedCreature(Stored record, SaveState& state) {
  std::string selected = state.selectedChar;
  takeMember(record, "selectedCreature", selected, "");
  // The name is accepted only if a playable row bears it. If the stored value was no string, the
  // name checked here is the present one.
  for (const SavedCreatureRow& row : state.creatures)
    if (row.playable && row.name == selected) {
      state.selectedChar = selected;
      return;
    }
  engine::trace("save record: selectedCreature names no playable creature; the default is kept");
}

// The cup table names the ladder's places (a continent or a cup) and its enemies (the cups' fights).
bool namesPlace(const WorldCup& cups, const std::string& id) {
  return std::any_of(cups.tournament.begin(), cups.tournament.end(), [&](const CupTournament& continent) {
    return continent.id == id || std::any_of(continent.levels.begin(), continent.levels.end(),
                                             [&](const CupLevel& cup) { return cup.id == id; });
  });
}

bool namesFight(const WorldCup& cups, const std::string& id) {
  for (const CupTournament& continent : cups.tournament)
    for (const CupLevel& cup : continent.levels)
      if (std::any_of(cup.enemies.begin(), cup.enemies.end(), [&](const CupFight& fight) { return fight.id == id; }))
        return true;
  return false;
}

void checkRankup(RankupState& rankup) {
  // A fresh cup table built on the first call and then reused. It serves only for its ids, so no
  // player's progress is involved.
  static const WorldCup cups;
  const RankupState defaults;
  if (!namesPlace(cups, rankup.position)) {
    outOfRange("gameVars.challenges.rankup.position");
    rankup.position = defaults.position;
  }
  // Place and enemy are checked separately, so one may fall back to its default while the other
  // keeps its stored value.
  if (!namesFight(cups, rankup.enemyLookId)) {
    outOfRange("gameVars.challenges.rankup.enemyLookId");
    rankup.enemyLookId = defaults.enemyLookId;
  }
}

// Null means that no playable row with a creature has that name.
const PlayableCreature* playableNamed(const SaveState& state, const std::string& name) {
  for (const SavedCreatureRow& row : state.creatures)
    if (row.playable && row.creature && row.name == name)
      return row.creature;
  return nullptr;
}

// The genes and the look index into the base animal's tables; without a base they index nothing.
void checkMod(ModChallengeState& mod, const SaveState& state) {
  const PlayableCreature* base = nullptr;
  // The base is looked up inside the condition, and an empty name skips the lookup without a
  // trace. This has to come first: with no base found, stored skills and a stored look are dropped
  // below as well.
  if (!mod.baseCreature.empty() && !(base = playableNamed(state, mod.baseCreature))) {
    outOfRange("gameVars.challenges.mod.baseCreature");
    mod.baseCreature.clear();
  }
  // Uses base without a null check, so the condition below tests base before it gets to this call.
  const auto geneExists = [&](int index) {
    return index >= 0 && static_cast<std::size_t>(index) < base->skills.size();
  };
  // There must be exactly eight indices, each inside the base's gene table. With 20 genes, 0 to 19
  // pass and one 20 drops the whole list; a repeated index is allowed.
  if (mod.skills &&
      !(base && mod.skills->size() == modGenes && std::all_of(mod.skills->begin(), mod.skills->end(), geneExists))) {
    outOfRange("gameVars.challenges.mod.skills");
    mod.skills.reset();
  }
  if (mod.look && !(base && namesTheParts(*mod.look, *base) && framesExist(*mod.look, *base))) {
    outOfRange("gameVars.challenges.mod.look");
    mod.look.reset();
  }
}

GameVars readGameVars(Stored stored, const SaveState& state) {
  GameVars vars;
  // Absence is what the mod challenge's migration looks for.
  vars.challenges.mod.reset();
  // Fails only when the stored value is no object, since problems with single members are handled
  // on the way.
  if (!read(stored, vars, "gameVars"))
    fail("gameVars is not a record");
  checkRankup(vars.challenges.rankup);
  if (vars.challenges.mod)
    checkMod(*vars.challenges.mod, state);
  return vars;
}

} // namespace

SaveRecord::Outcome SaveRecord::load(engine::Storage& store, SaveState& state) {
  engine::trace("= load so");
  // Set before anything can throw, so that a write after a failed load still has its store.
  store_ = &store;
  std::optional<std::string> main;
  std::optional<std::string> stamp;
  try {
    main = store.get(slot, mainEntry);
    stamp = store.get(slot, stampEntry);
  } catch (const std::runtime_error& error) {
    // The storage keeps a slot it cannot read as it is, so there is nothing to copy here.
    fail(error.what());
  }
  // Without a main record nothing is restored, even if a stamp exists, and nothing is kept for a
  // backup.
  if (!main || main->empty()) {
    state.loadLang();
    return Outcome::FirstStart;
  }
  bool readable = false;
  try {
    const JsonTable table = decode(*main, mainEntry);
    const Stored record = table.root();
    // Becomes true as soon as the text is JSON with an object at its root. A later failure then
    // counts as a readable record, which decides the entry names of the backup.
    readable = record.isObject();
    const Stored creatures = need(record, "availableCreatures", "");
    if (!creatures.isArray())
      fail("availableCreatures is not a list");
    for (std::size_t i = 0; i < creatures.size(); ++i)
      restoreCreature(creatures[i], state, element("availableCreatures", i));
    restoreShopItems(record, state);
    restoreSelectedCreature(record, state);
    const Stored storedVars = need(record, "gameVars", "");
    // The variables are built apart and assigned in one step, so a failure in reading them leaves
    // the state's own unchanged.
    state.gameVars = readGameVars(storedVars, state);
    state.loadLang();
    if (!stamp)
      fail(std::string(stampEntry) + " is missing");
    const JsonTable stampTable = decode(*stamp, stampEntry);
    // Comes after the variables are assigned, because that assignment would overwrite it. The
    // stamp's time thus wins over the one in the main record.
    takeMember(stampTable.root(), "time", state.gameVars.lastLocalTime, stampEntry);
    // Migration runs last, on the restored variables, while the table behind storedVars is still
    // alive.
    return migrate(state.gameVars, storedVars) ? Outcome::Migrated : Outcome::Restored;
  } catch (...) {
    // Whatever was thrown, the raw texts are kept before the error goes on to the caller, so the
    // next write can copy them aside.
    unread_ = Unread{*main, stamp, readable};
    throw;
  }
}

void SaveRecord::writeFull(SaveState& state, double stampMs) {
  Json creatures = Json::array();
  for (const SavedCreatureRow& row : state.creatures)
    if (row.playable)
      creatures.push_back(creatureJson(row));
  Json items = Json::object();
  for (const ShopItemMember& stored : SaveRecord::shopItemMembers)
    items[stored.name] = state.shopItems.at(stored.name).*stored.field;
  // Set before the variables are written, so the main record and the stamp hold the same time.
  state.gameVars.lastLocalTime = stampMs;
  const Json record{{"selectedCreature", state.selectedChar},
                    {"availableCreatures", std::move(creatures)},
                    {"gameVars", write(state.gameVars)},
                    {"shopItems", std::move(items)}};
  // The copies go to the store before the new entries replace the ones that could not be loaded.
  backupUnread();
  store().set(slot, mainEntry, encode(record));
  store().set(slot, stampEntry, encode(Json{{"time", number(stampMs)}}));
  flush();
}

void SaveRecord::writeStamp(double timeMs) {
  // The main record keeps its older time, which does no harm because load takes the time from the
  // stamp. The backup is needed here too, since this write also replaces a stored entry.
  backupUnread();
  store().set(slot, stampEntry, encode(Json{{"time", number(timeMs)}}));
  flush();
}

engine::Storage& SaveRecord::store() const {
  // Reached when a write is asked for before load has supplied the store.
  if (!store_)
    throw std::logic_error("the save record has not been read");
  return *store_;
}

void SaveRecord::backupUnread() {
  if (!unread_)
    return;
  // A record that parsed to an object and one that did not go to different entries, so neither
  // kind of copy replaces the other.
  const char* mainCopy = unread_->readable ? mainBackupEntry : mainUnreadableEntry;
  const char* stampCopy = unread_->readable ? stampBackupEntry : stampUnreadableEntry;
  store().set(slot, mainCopy, unread_->main);
  // A stamp belongs to its record: none of an older copy stays beside this one.
  if (unread_->stamp)
    store().set(slot, stampCopy, *unread_->stamp);
  else
    store().remove(slot, stampCopy);
  // Cleared only after the copies are made: if one throws, the next write tries again. Once
  // cleared, later writes leave the backup alone.
  unread_.reset();
}

void SaveRecord::flush() {
  store().flush(slot);
  engine::trace("= so saved");
}

/*
 * Runs SaveRecord without the game, on a storage held in memory. SavedParts stands for the game's
 * data, and its SaveState lets load fill that data and writeFull read it. A record must load
 * before it may write, since load gives it its storage; a load that fails is enough for that. Most
 * load tests take a fixture, change or damage it, load it into fresh parts and check what was
 * restored, kept at its default or traced. Flush counts show whether anything was written, and by
 * whom.
 */
#include "SaveTesting.h"
#include "engine/core/Trace.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The time is in milliseconds and whole, which lets one test compare the stored stamp as exact
// text. A double holds a number of this size exactly.
constexpr double kNow = 1798761600000.0;

using Json = nlohmann::json;

// Every saved field away from its default, so a field the record forgets shows.
// The items of the "complete" record.
const std::map<std::string, ItemValues> storedItems = {
    {"def_buff", {1, 0, 0}},  {"heal", {5, 0, 0}},       {"cure", {2, 0, 0}},          {"curse", {0, 0, 0}},
    {"bers_buff", {3, 0, 0}}, {"spike_buff", {1, 0, 0}}, {"random_skills", {4, 0, 0}}, {"slot", {0, 1, 0}},
    {"energy", {0, 2, 0}},    {"stimpack", {0, 0, 3}},   {"battery", {2, 0, 0}},
};

// The frame that the k-th of the creature's genes dressing `part` puts on it (the far limbs wear the near ones').
int geneFrame(const PlayableCreature& creature, std::string part, std::size_t k) {
  // Genes name the near limbs only, so "leg2" is looked up as "leg1" and "arm2" as "arm1". The
  // part is passed by value, so the caller's name stays as it is.
  if (part == "leg2" || part == "arm2")
    part.back() = '1';
  std::vector<int> frames;
  for (const Gene& gene : creature.skills)
    if (gene.look.name == part)
      frames.push_back(gene.look.frame);
  // The index wraps around: with three frames, k = 4 gives the second. A part that no gene dresses
  // gets 0, which also keeps the modulo from dividing by zero.
  return frames.empty() ? 0 : frames[k % frames.size()];
}

void changeEverything(SavedParts& parts) {
  // The creature's number, from 1 to 4, shifts the patterns below. Progress restored to the wrong
  // creature would therefore not match.
  int n = 0;
  for (PlayableCreature* creature : parts.creatures()) {
    ++n;
    for (std::size_t k = 0; k < creature->skills.size(); ++k) {
      // For creature 1, gene 0 is just added (1 % 5 is 1), while gene 2 is enabled (3 % 3 is 0)
      // and has upgrade 3. The different divisors keep the three members from following one
      // another.
      creature->skills[k].enabled = (k + n) % 3 == 0;
      creature->skills[k].justAdded = (k + n) % 5 == 1;
      creature->skills[k].upgrade = static_cast<int>((k + n) % 4);
    }
    int flag = n;
    for (CupTournament& continent : creature->worldCup.tournament)
      for (CupLevel& cup : continent.levels) {
        // One running number feeds the cups and their fights. The first cup of creature 1 takes 2,
        // so it is locked but neither completed nor started. Its five fights take 3 to 7, and the
        // odd ones are completed.
        cup.locked = ++flag % 2 == 0;
        cup.completed = flag % 3 == 0;
        cup.started = flag % 5 == 0;
        for (CupFight& fight : cup.enemies)
          fight.completed = ++flag % 2 == 1;
      }
    // The frames come from the creature's own genes, because the load refuses a look with any
    // other frame. The shift by n gives the creatures different picks where a part has several
    // frames.
    for (std::size_t i = 0; i < creature->look.size(); ++i)
      creature->look[i].frame = geneFrame(*creature, creature->look[i].name, i + static_cast<std::size_t>(n));
    creature->creatureName = "Crooked Fang " + std::to_string(n);
    creature->level = 6 + n;
    creature->exp = 100 + n;
    // Gives 4, 5, 6 and 6 slots. The load accepts three to six, so a larger value would come back
    // as the default.
    creature->skillSlots = std::min(3 + n, 6);
  }
  parts.available = {true, true, true, true};
  int value = 2;
  // The field is a pointer to a member, so each item gets its value in the one member it saves:
  // its number, level or duration. Counting up from 2 gives each item a different value.
  for (const ShopItemMember& member : SaveRecord::shopItemMembers)
    parts.items.at(member.name).*member.field = value++;
  parts.selectedChar = "turtle";
  GameVars& g = parts.gameVars;
  g.language = "rom";
  g.showPrefight = false;
  g.quality = 1;
  g.sound = false;
  g.music = false;
  g.energy = 37;
  g.energyMax = 140;
  g.money = 4321;
  g.gems = {4, 3, 2, 1};
  // This and the lines like it fill a struct by position. A member added in the middle of one
  // shifts the values behind it, and the list has to be changed along with the struct.
  g.tutorial = {true, true, -1, 2, 3, 4, true, true, 5, 6, true, true, true, true, true, true, true, true, true, true};
  g.multiplayer = {"Ilinca", 9, 8, 700, 49, 3, 2};
  g.currentMode = "challenge";
  // The half millisecond must come back as it is: this time may have a fraction and must not be
  // rounded.
  g.lastBonusDayTime = 1798700000000.5;
  g.bonusChain = 3;
  // Both names must exist, here the second cup of a continent and its fourth fight. The load would
  // replace an unknown name by its default and the round trip would fail.
  g.challenges.rankup = {5, -1, "ocean2", "ocean2-4", 0.417};
  // The mod's parts must fit its base animal. The look is the rat's own, already changed above to
  // frames its genes give, and the genes 0 to 63 lie within the rat's 73 rows.
  g.challenges.mod = ModChallengeState{
      2, {2, 2, 0, -1, -1}, 250, 410, "rat", parts.rat.look, {{0, 9, 18, 27, 36, 45, 54, 63}}, "Mod Rat", true, 1, 4};
}

// A record bound to an empty storage by its first-start load.
struct FirstStarted {
  // The order of the members matters. The record keeps using the storage from its load, and the
  // state is built from the parts, so both must come first and go last.
  engine::MemoryStorage storage;
  SavedParts parts;
  SaveRecord record;
  SaveState state = parts.state();

  // Loading from the empty storage is what allows the record to write afterwards. Without it both
  // kinds of save throw.
  FirstStarted() { record.load(storage, state); }
};

TEST(SaveRecordWrite, FullSaveRoundTripsEverySavedField) {
  engine::MemoryStorage storage;
  SavedParts before;
  SaveRecord writer;
  SaveState state = before.state();
  // The writer has to load before it saves. The storage is still empty, so this load is a first
  // start and leaves the parts at their defaults for the changes below.
  ASSERT_EQ(writer.load(storage, state), SaveRecord::Outcome::FirstStart);
  changeEverything(before);
  writer.writeFull(state, kNow);

  // Fresh parts and a fresh SaveRecord, so whatever matches can only have come from the storage.
  SavedParts after;
  SaveState restored = after.state();
  EXPECT_EQ(SaveRecord().load(storage, restored), SaveRecord::Outcome::Restored);

  // The save has also set lastLocalTime in `before`, so the two structs can be compared whole with
  // no member set aside.
  EXPECT_EQ(after.gameVars, before.gameVars);
  EXPECT_EQ(after.gameVars.lastLocalTime, kNow);
  EXPECT_EQ(after.selectedChar, "turtle");
  EXPECT_EQ(itemValues(after.items), itemValues(before.items));
  EXPECT_EQ(after.available, before.available);
  // The restored language is loaded once, and the default one is not loaded before it.
  EXPECT_EQ(after.languagesLoaded, std::vector<std::string>({"rom"}));
  // The creatures are compared member by member and not as a whole, so a failure names the
  // creature, the gene or the cup that went wrong.
  for (std::size_t c = 0; c < 4; ++c) {
    const PlayableCreature& was = *before.creatures()[c];
    const PlayableCreature& is = *after.creatures()[c];
    SCOPED_TRACE(was.creatureId);
    EXPECT_EQ(is.creatureName, was.creatureName);
    EXPECT_EQ(is.level, was.level);
    EXPECT_EQ(is.exp, was.exp);
    EXPECT_EQ(is.skillSlots, was.skillSlots);
    EXPECT_EQ(is.look, was.look);
    for (std::size_t k = 0; k < was.skills.size(); ++k) {
      EXPECT_EQ(is.skills[k].enabled, was.skills[k].enabled) << k;
      EXPECT_EQ(is.skills[k].justAdded, was.skills[k].justAdded) << k;
      EXPECT_EQ(is.skills[k].upgrade, was.skills[k].upgrade) << k;
    }
    for (std::size_t t = 0; t < was.worldCup.tournament.size(); ++t)
      for (std::size_t l = 0; l < 4; ++l) {
        const CupLevel& wasCup = was.worldCup.tournament[t].levels[l];
        const CupLevel& isCup = is.worldCup.tournament[t].levels[l];
        EXPECT_EQ(isCup.locked, wasCup.locked) << wasCup.id;
        EXPECT_EQ(isCup.completed, wasCup.completed) << wasCup.id;
        EXPECT_EQ(isCup.started, wasCup.started) << wasCup.id;
        for (std::size_t f = 0; f < wasCup.enemies.size(); ++f)
          EXPECT_EQ(isCup.enemies[f].completed, wasCup.enemies[f].completed) << wasCup.enemies[f].id;
      }
  }
}

TEST(SaveRecordWrite, FullSaveStoresTheRecordLayoutAndRestartsTheEnergyCount) {
  FirstStarted started;
  // The binding takes the members of FirstStarted in the order they are declared, so moving one
  // there changes what these names mean.
  auto& [storage, parts, record, state] = started;
  // The time starts 42 seconds in the past, so finding kNow after the save shows that the save
  // moved it.
  parts.gameVars.lastLocalTime = kNow - 42000;
  engine::TraceCapture trace;
  record.writeFull(state, kNow);

  EXPECT_EQ(parts.gameVars.lastLocalTime, kNow);
  EXPECT_EQ(storage.flushCount(SaveRecord::slot), 1);
  // The whole trace is compared, so a save that reports anything besides its success fails here.
  EXPECT_EQ(trace.lines(), std::vector<std::string>({"= so saved"}));
  const Json saved = decodedEntry(storage, SaveRecord::mainEntry);
  EXPECT_EQ(saved["selectedCreature"], "dog");
  // The number of genes stored for each creature, in the order of the names below. The turtle's
  // table is four rows shorter, so a single shared length would fail.
  const std::size_t geneRows[] = {73, 73, 73, 69};
  const char* names[] = {"dog", "cat", "rat", "turtle"};
  ASSERT_EQ(saved["availableCreatures"].size(), 4u);
  for (std::size_t c = 0; c < 4; ++c) {
    const Json& creature = saved["availableCreatures"][c];
    EXPECT_EQ(creature["name"], names[c]);
    EXPECT_EQ(creature["skills"].size(), geneRows[c]);
    EXPECT_EQ(creature["skills"][0]["id"], parts.creatures()[c]->skills[0].id);
    EXPECT_EQ(creature["look"].size(), 10u);
    // Six continents with four cups of five fights each. Progress is restored by position, so the
    // lists are stored at full length, finished or not.
    ASSERT_EQ(creature["worldCup"].size(), 6u);
    for (const Json& continent : creature["worldCup"]) {
      ASSERT_EQ(continent["levels"].size(), 4u);
      for (const Json& cup : continent["levels"])
        EXPECT_EQ(cup["enemies"].size(), 5u);
    }
  }
  EXPECT_EQ(saved["availableCreatures"][0]["worldCup"][0]["levels"][0]["id"], "europe1");
  // The names are collected from the stored object itself, so an item that is written but unknown
  // to this test changes the count.
  std::vector<std::string> itemMembers;
  for (const auto& [member, value] : saved["shopItems"].items())
    itemMembers.push_back(member);
  EXPECT_EQ(itemMembers.size(), 11u);
  EXPECT_EQ(saved["gameVars"]["lastLocalTime"], kNow);
  // A mod creature without a look is stored as null.
  EXPECT_EQ(saved["gameVars"]["challenges"]["mod"]["look"], nullptr);
  // Times are whole milliseconds and are stored as JSON integers.
  EXPECT_EQ(Base64::decode(slotEntry(storage, SaveRecord::stampEntry)), "{\"time\":1798761600000}");
}

// Member names and nesting alone: every value becomes a placeholder of its type, and a list the distinct
// layouts of its elements in the order first seen.
Json layout(const Json& value) {
  // Works down the tree by calling itself. For example [{"a":1},{"a":2},{"a":"x"}] becomes
  // [{"a":0},{"a":""}]: the first two elements share a layout and leave one entry, the third adds
  // its own.
  switch (value.type()) {
  case Json::value_t::object: {
    Json members = Json::object();
    for (const auto& [key, member] : value.items())
      members[key] = layout(member);
    return members;
  }
  case Json::value_t::array: {
    Json elements = Json::array();
    // An element is added only when its layout is not in the list yet, so the length of a list
    // does not count, but a single element of a different shape does.
    for (const Json& element : value)
      if (const Json shape = layout(element); std::find(elements.begin(), elements.end(), shape) == elements.end())
        elements.push_back(shape);
    return elements;
  }
  case Json::value_t::string:
    return "";
  case Json::value_t::boolean:
    return false;
  case Json::value_t::null:
    return nullptr;
  // Signed, unsigned and real numbers all end here, so a number written as a real where older
  // records have an integer is no difference in layout.
  default:
    return 0;
  }
}

TEST(SaveRecordWrite, TheWrittenRecordHasTheMemberNamesAndNestingOlderRecordsHave) {
  FirstStarted started;
  auto& [storage, parts, record, state] = started;
  // The parts are changed first because the mod's look is stored as null by default, and a null
  // would hide the layout of what belongs there.
  changeEverything(parts);
  record.writeFull(state, kNow);
  const Json expected = fixture("written-layout");
  // The fixture already holds layouts and not a record, so it is compared directly and never
  // stored or loaded.
  EXPECT_EQ(layout(decodedEntry(storage, SaveRecord::mainEntry)), expected["savedObject"]);
  EXPECT_EQ(layout(decodedEntry(storage, SaveRecord::stampEntry)), expected["savedObject2"]);
}

TEST(SaveRecordWrite, OnlyTheFarLimbsCarryTheirFilter) {
  FirstStarted started;
  auto& [storage, parts, record, state] = started;
  record.writeFull(state, kNow);
  const Json look = decodedEntry(storage, SaveRecord::mainEntry)["availableCreatures"][0]["look"];
  ASSERT_EQ(look.size(), 10u);
  for (const Json& part : look) {
    SCOPED_TRACE(part.dump());
    const bool farLimb = part["name"] == "leg2" || part["name"] == "arm2";
    // The two checks together say that the member is written only where it is true: a far limb
    // carries it as true, and any other part has no such member at all, not even a false one.
    EXPECT_EQ(part.value("filter", false), farLimb);
    EXPECT_EQ(part.contains("filter"), farLimb);
  }
}

TEST(SaveRecordWrite, AFailedWriteSaysWhyAndLeavesTheStoredRecord) {
  FirstStarted started;
  auto& [storage, parts, record, state] = started;
  record.writeFull(state, kNow);
  // Taken before the storage starts refusing, as the content that the failed saves must leave in
  // place.
  const auto stored = storage.flushed(SaveRecord::slot);
  storage.refuseFlushes("No space left on device");
  engine::TraceCapture trace;
  // The exception is caught by hand, because the message matters too: it must pass on the
  // storage's reason, which ends up before the player or in the trace.
  try {
    record.writeFull(state, kNow + 1000);
    ADD_FAILURE() << "the full save reported nothing";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("No space left on device"), std::string::npos) << error.what();
  }
  // The short save must report a refused flush in the same way as the full one.
  EXPECT_THROW(record.writeStamp(kNow + 2000), std::runtime_error);
  EXPECT_FALSE(trace.contains("= so saved"));
  // Neither failed save may touch what was flushed before, or a full disk would cost the player
  // the last good record.
  EXPECT_EQ(storage.flushed(SaveRecord::slot), stored);
}

TEST(SaveRecordWrite, StampSaveLeavesTheRecordAlone) {
  FirstStarted started;
  auto& [storage, parts, record, state] = started;
  record.writeFull(state, kNow);
  const std::string main = slotEntry(storage, SaveRecord::mainEntry);

  // The sum is kNow plus 20 seconds. The stamp can thus lie behind the present moment, which is
  // how seconds already counted toward the next point are kept.
  record.writeStamp(kNow + 40000 - 20000);
  EXPECT_EQ(slotEntry(storage, SaveRecord::mainEntry), main);
  EXPECT_EQ(decodedEntry(storage, SaveRecord::stampEntry)["time"], kNow + 20000);
  // Unlike a full save, a stamp save leaves the time in the game's data where it was, so the
  // energy count goes on and does not restart.
  EXPECT_EQ(parts.gameVars.lastLocalTime, kNow);
  // One flush for the full save and one for the stamp: each save flushes exactly once.
  EXPECT_EQ(storage.flushCount(SaveRecord::slot), 2);
}

TEST(SaveRecordWrite, NothingIsWrittenBeforeTheRecordHasBeenRead) {
  engine::MemoryStorage storage;
  SavedParts parts;
  SaveState state = parts.state();
  SaveRecord record;
  // A save before any load is a mistake of the caller and throws std::logic_error, while a storage
  // that refuses throws std::runtime_error. Were it allowed, defaults could replace a record
  // nobody has read.
  EXPECT_THROW(record.writeFull(state, kNow), std::logic_error);
  EXPECT_THROW(record.writeStamp(kNow), std::logic_error);
  EXPECT_EQ(storage.flushCount(SaveRecord::slot), 0);
}

TEST(SaveRecordLoad, FirstStartActivatesTheLanguageAndLeavesTheDefaults) {
  // A missing main entry and an empty one count the same: both are a first start and not a damaged
  // record.
  for (const bool emptyEntry : {false, true}) {
    engine::MemoryStorage storage;
    if (emptyEntry)
      storage.set(SaveRecord::slot, SaveRecord::mainEntry, "");
    SavedParts parts;
    // Set to something other than the default, so the check below shows that the language to load
    // is taken from the state.
    parts.gameVars.language = "fre";
    SaveState state = parts.state();
    EXPECT_EQ(SaveRecord().load(storage, state), SaveRecord::Outcome::FirstStart);
    EXPECT_EQ(parts.languagesLoaded, std::vector<std::string>({"fre"}));
    GameVars expected;
    expected.language = "fre";
    // The whole struct is compared with untouched defaults, so a first start must change no
    // setting on its way.
    EXPECT_EQ(parts.gameVars, expected);
    // The load itself never saves here. The save that follows a first start is up to the caller.
    EXPECT_EQ(storage.flushCount(SaveRecord::slot), 0);
  }
}

TEST(SaveRecordLoad, RestoresByPositionWithTheRecordsOwnExceptions) {
  engine::MemoryStorage storage;
  storeEntries(storage, fixture("complete"));
  SavedParts parts;
  // Copied before the load, which works on the same parts and could change the gene.
  const Gene thirdDogGene = parts.dog.skills[2];
  SaveState state = parts.state();
  ASSERT_EQ(SaveRecord().load(storage, state), SaveRecord::Outcome::Restored);

  EXPECT_EQ(parts.dog.level, 7);
  EXPECT_TRUE(parts.dog.skills[0].enabled);
  EXPECT_EQ(parts.dog.skills[0].upgrade, 2);
  EXPECT_TRUE(parts.dog.skills[1].justAdded);
  EXPECT_EQ(parts.dog.skills[2].enabled, thirdDogGene.enabled) << "genes past the stored list keep the table's";
  EXPECT_EQ(parts.dog.look[9].frame, 5);
  // Cups and fights are also restored by position. The neighbours differ, fight 1 completed and
  // fight 2 not, so a shift by one would show.
  const CupLevel& europe1 = parts.dog.worldCup.tournament[0].levels[0];
  EXPECT_FALSE(europe1.locked);
  EXPECT_TRUE(europe1.started);
  EXPECT_TRUE(europe1.enemies[1].completed);
  EXPECT_FALSE(europe1.enemies[2].completed);
  EXPECT_TRUE(parts.available[1]) << "the cat is always available";
  EXPECT_TRUE(parts.available[2]) << "the rat takes the stored value";
  EXPECT_FALSE(parts.available[3]) << "a creature the record lacks keeps its defaults";
  // The record has no turtle, so its level stays at the starting 1.
  EXPECT_EQ(parts.turtle.level, 1);
  EXPECT_EQ(parts.selectedChar, "cat");
  EXPECT_EQ(itemValues(parts.items), storedItems);
  EXPECT_EQ(parts.gameVars.money, 999);
  EXPECT_EQ(parts.gameVars.lastLocalTime, 12345) << "the stamp entry overrides the time inside gameVars";
  EXPECT_EQ(parts.languagesLoaded, std::vector<std::string>({"rom"}));
}

struct Change {
  const char* rule;
  // Edits the decoded main entry of the "complete" record before it is encoded; `check` then looks
  // at the parts after the load.
  std::function<void(Json& record)> change;
  std::function<void(const SavedParts& parts)> check;
  const char* traced; // a fragment of the trace, or empty
};

// Each row states one rule for values that are odd but leave the record readable. The load must
// still end as restored, and a value it refuses falls back to its default while its neighbours are
// taken. A row with an empty trace fragment expects no complaint about a range.
const Change changes[] = {
    {"a stored creature without a registry row is skipped",
     [](Json& r) { r["availableCreatures"][0]["name"] = "wolf"; },
     [](const SavedParts& p) { EXPECT_EQ(p.dog.level, 1); }, ""},
    {"negative upgrade levels and stimpack fights restore 0, item counts as stored",
     [](Json& r) {
       for (const char* item : {"slot", "energy", "stimpack", "heal", "battery"})
         r["shopItems"][item] = -1;
     },
     [](const SavedParts& p) {
       auto expected = storedItems;
       expected["slot"].level = 0;
       expected["energy"].level = 0;
       expected["stimpack"].duration = 0;
       expected["heal"].num = -1;
       expected["battery"].num = -1;
       EXPECT_EQ(itemValues(p.items), expected);
     },
     ""},
    {"items of other versions are ignored", [](Json& r) { r["shopItems"]["golden_bone"] = 7; },
     [](const SavedParts& p) { EXPECT_EQ(itemValues(p.items), storedItems); }, ""},
    {"a shop item the record lacks is left as it is",
     [](Json& r) {
       r["shopItems"].erase("battery");
       r["shopItems"].erase("slot");
     },
     [](const SavedParts& p) {
       auto expected = storedItems;
       expected["battery"].num = 0;
       expected["slot"].level = 0;
       EXPECT_EQ(itemValues(p.items), expected);
       EXPECT_EQ(p.selectedChar, "cat") << "the load goes on";
       EXPECT_EQ(p.gameVars.money, 999);
     },
     ""},
    {"a shop item of the wrong type keeps its value", [](Json& r) { r["shopItems"]["stimpack"] = "3"; },
     [](const SavedParts& p) { EXPECT_EQ(p.items.at("stimpack").duration, 0); }, "shopItems.stimpack has the wrong"},
    {"a stored creature takes the first registry row of its name, not only a playable one",
     [](Json& r) {
       // The opponent is a copy of the stored dog with another name and level 9. Frame 5 comes
       // along with the copy, and the real dog must keep its own level 7.
       Json opponent = r["availableCreatures"][0];
       opponent["name"] = "enemydog";
       opponent["level"] = 9;
       r["availableCreatures"].push_back(opponent);
     },
     [](const SavedParts& p) {
       EXPECT_EQ(p.enemyDog.level, 9);
       EXPECT_EQ(p.enemyDog.look[9].frame, 5);
       EXPECT_EQ(p.dog.level, 7);
     },
     ""},
    {"a stored creature naming a continent's row is skipped",
     [](Json& r) {
       Json continent = r["availableCreatures"][0];
       continent["name"] = "europe_enemies";
       r["availableCreatures"].push_back(continent);
     },
     [](const SavedParts& p) { EXPECT_EQ(p.selectedChar, "cat"); }, "names europe_enemies, which keeps no progress"},
    {"a level of the wrong type keeps the default", [](Json& r) { r["availableCreatures"][0]["level"] = "seven"; },
     [](const SavedParts& p) {
       EXPECT_EQ(p.dog.level, 1);
       // Only the level falls back; the experience of the same creature is still taken from the
       // record.
       EXPECT_EQ(p.dog.exp, 40);
     },
     "availableCreatures[0].level has the wrong type"},
    {"a gene flag of the wrong type keeps the default",
     [](Json& r) { r["availableCreatures"][0]["skills"][1]["justAdded"] = 1; },
     [](const SavedParts& p) { EXPECT_EQ(p.dog.skills[1].justAdded, SavedParts().dog.skills[1].justAdded); },
     "availableCreatures[0].skills[1].justAdded has the wrong type"},
    {"a look that does not name the ten parts in order keeps the default",
     [](Json& r) { r["availableCreatures"][0]["look"].erase(0); },
     [](const SavedParts& p) {
       // With the first part gone, the other nine would each land one place too early. The look is
       // therefore refused as a whole and not taken as far as it goes.
       EXPECT_EQ(p.dog.look[0], (LookPart{"leg1", 0, false}));
     },
     "availableCreatures[0].look has the wrong type"},
    {"a setting of the wrong type keeps the default", [](Json& r) { r["gameVars"]["quality"] = "MAX"; },
     [](const SavedParts& p) {
       EXPECT_EQ(p.gameVars.quality, 3);
       EXPECT_EQ(p.gameVars.money, 999);
     },
     "gameVars.quality has the wrong type"},
    {"gems of the wrong shape keep the default",
     [](Json& r) {
       // Two gems where four are expected: the list is refused whole, so the first two are not
       // taken either.
       r["gameVars"]["gems"] = Json::array({1, 2});
     },
     [](const SavedParts& p) {
       EXPECT_EQ(p.gameVars.gems, (std::array<int, 4>{0, 0, 0, 0}));
     },
     "gameVars.gems has the wrong type"},
    {"a tutorial record of the wrong type keeps the defaults", [](Json& r) { r["gameVars"]["tutorial"] = true; },
     [](const SavedParts& p) { EXPECT_EQ(p.gameVars.tutorial, TutorialFlags{}); }, "gameVars.tutorial has the wrong"},
    {"a selected creature that is not playable keeps the default", [](Json& r) { r["selectedCreature"] = "enemydog"; },
     [](const SavedParts& p) { EXPECT_EQ(p.selectedChar, "dog"); }, "selectedCreature names no playable creature"},
    {"a whole-number level stored as a real is truncated", [](Json& r) { r["availableCreatures"][0]["level"] = 7.9; },
     [](const SavedParts& p) { EXPECT_EQ(p.dog.level, 7); }, ""},
    {"a ladder enemy that names no cup fight keeps the default",
     [](Json& r) { r["gameVars"]["challenges"]["rankup"]["enemyLookId"] = "nope"; },
     [](const SavedParts& p) {
       // The two ladder members are checked one by one. The bad enemy goes back to "africa2-3",
       // while the stored position "asia" stays, even though the two now name different
       // continents.
       EXPECT_EQ(p.gameVars.challenges.rankup.enemyLookId, "africa2-3");
       EXPECT_EQ(p.gameVars.challenges.rankup.position, "asia") << "the position is checked apart";
     },
     "gameVars.challenges.rankup.enemyLookId is out of range"},
    {"a ladder position that names no continent or cup keeps the default",
     [](Json& r) { r["gameVars"]["challenges"]["rankup"]["position"] = "asia5"; },
     [](const SavedParts& p) {
       // Each continent has four cups, so "asia5" is the first name past the end. The stored enemy
       // stays.
       EXPECT_EQ(p.gameVars.challenges.rankup.position, "africa");
       EXPECT_EQ(p.gameVars.challenges.rankup.enemyLookId, "asia1-2");
     },
     "gameVars.challenges.rankup.position is out of range"},
    {"a cup is a ladder position and a cup's final a ladder enemy",
     [](Json& r) {
       // The upper end of both ranges: the last of the four cups and the last of its five fights
       // must still be accepted.
       r["gameVars"]["challenges"]["rankup"]["position"] = "namerica4";
       r["gameVars"]["challenges"]["rankup"]["enemyLookId"] = "namerica4-5";
     },
     [](const SavedParts& p) {
       EXPECT_EQ(p.gameVars.challenges.rankup.position, "namerica4");
       EXPECT_EQ(p.gameVars.challenges.rankup.enemyLookId, "namerica4-5");
     },
     ""},
    {"a mod base that names no playable animal keeps the default, and its genes and look index nothing",
     [](Json& r) { r["gameVars"]["challenges"]["mod"]["baseCreature"] = "enemydog"; },
     [](const SavedParts& p) {
       // The genes and the look can only be checked against the tables of a base animal. Without
       // one they are dropped as well, though nothing is wrong with them, while the name needs no
       // table and stays.
       EXPECT_EQ(p.gameVars.challenges.mod->baseCreature, "");
       EXPECT_FALSE(p.gameVars.challenges.mod->skills);
       EXPECT_FALSE(p.gameVars.challenges.mod->look);
       EXPECT_EQ(p.gameVars.challenges.mod->name, "Mod Rat") << "the rest of the record stays";
     },
     "gameVars.challenges.mod.baseCreature is out of range"},
    {"a mod gene past the base animal's table keeps none",
     [](Json& r) { r["gameVars"]["challenges"]["mod"]["skills"][7] = 73; },
     [](const SavedParts& p) {
       // The rat has 73 genes, numbered 0 to 72, so 73 is the first number past the table. One bad
       // number drops the whole set, but the base and the look stay.
       EXPECT_FALSE(p.gameVars.challenges.mod->skills);
       EXPECT_EQ(p.gameVars.challenges.mod->baseCreature, "rat");
       EXPECT_TRUE(p.gameVars.challenges.mod->look);
     },
     "gameVars.challenges.mod.skills is out of range"},
    {"a negative mod gene keeps none", [](Json& r) { r["gameVars"]["challenges"]["mod"]["skills"][0] = -1; },
     [](const SavedParts& p) { EXPECT_FALSE(p.gameVars.challenges.mod->skills); },
     "gameVars.challenges.mod.skills is out of range"},
    {"a mod creature of seven genes keeps none", [](Json& r) { r["gameVars"]["challenges"]["mod"]["skills"].erase(0); },
     [](const SavedParts& p) { EXPECT_FALSE(p.gameVars.challenges.mod->skills); },
     "gameVars.challenges.mod.skills is out of range"},
    {"the last row of the base animal's table is a mod gene",
     [](Json& r) { r["gameVars"]["challenges"]["mod"]["skills"][7] = 72; },
     [](const SavedParts& p) { EXPECT_EQ(p.gameVars.challenges.mod->skills->back(), 72); }, ""},
    {"a mod look frame that no gene of the base animal gives keeps none",
     [](Json& r) { r["gameVars"]["challenges"]["mod"]["look"][6]["frame"] = 11; },
     [](const SavedParts& p) {
       // The frame must be one that a gene of the base animal gives for that part. A bad one costs
       // the whole look and leaves the genes alone.
       EXPECT_FALSE(p.gameVars.challenges.mod->look);
       EXPECT_TRUE(p.gameVars.challenges.mod->skills);
     },
     "gameVars.challenges.mod.look is out of range"},
    {"a look frame that no gene of the creature gives keeps the default look",
     [](Json& r) { r["availableCreatures"][0]["look"][9]["frame"] = 7; },
     [](const SavedParts& p) {
       // One frame out of ten is wrong, yet the whole look returns to the starting one, so a
       // creature never wears a mixture of stored and default parts. Its level is still restored.
       EXPECT_EQ(p.dog.look, startingLook());
       EXPECT_EQ(p.dog.level, 7);
     },
     "availableCreatures[0].look is out of range"},
    {"a negative look frame keeps the default look",
     [](Json& r) { r["availableCreatures"][0]["look"][0]["frame"] = -1; },
     [](const SavedParts& p) { EXPECT_EQ(p.dog.look, startingLook()); }, "availableCreatures[0].look is out of range"},
    {"a far limb wears the near limb's frames", [](Json& r) { r["availableCreatures"][0]["look"][4]["frame"] = 10; },
     [](const SavedParts& p) { EXPECT_EQ(p.dog.look[4].frame, 10); }, ""},
    {"skill slots past six keep the default", [](Json& r) { r["availableCreatures"][0]["skillSlots"] = 7; },
     [](const SavedParts& p) {
       EXPECT_EQ(p.dog.skillSlots, 3);
       EXPECT_EQ(p.dog.exp, 40) << "the creature's other members are restored";
     },
     "availableCreatures[0].skillSlots is out of range"},
    {"skill slots below three keep the default", [](Json& r) { r["availableCreatures"][0]["skillSlots"] = 2; },
     [](const SavedParts& p) { EXPECT_EQ(p.dog.skillSlots, 3); }, "availableCreatures[0].skillSlots is out of range"},
    {"six skill slots are taken", [](Json& r) { r["availableCreatures"][0]["skillSlots"] = 6; },
     [](const SavedParts& p) { EXPECT_EQ(p.dog.skillSlots, 6); }, ""},
};

TEST(SaveRecordLoad, StoredValuesAreTakenOrKeptByTheRules) {
  for (const Change& c : changes) {
    SCOPED_TRACE(c.rule);
    // The fixture is read anew in each round, so no row sees the changes of an earlier one.
    Json entries = fixture("complete");
    // Only the main entry is changed. The stamp entry stays valid, because a bad one would end the
    // load with an exception.
    c.change(entries["savedObject"]);
    engine::MemoryStorage storage;
    storeEntries(storage, entries);
    SavedParts parts;
    SaveState state = parts.state();
    engine::TraceCapture trace;
    EXPECT_EQ(SaveRecord().load(storage, state), SaveRecord::Outcome::Restored);
    c.check(parts);
    // Tests the first character, so an empty fragment counts as none. The fragment must not be
    // null.
    if (*c.traced)
      EXPECT_TRUE(trace.contains(c.traced));
    else
      EXPECT_FALSE(trace.contains("is out of range"));
  }
}

// Every member a migration step may change. The fixtures store each away from what the steps set.
struct Migration {
  const char* fixture;
  // This and the members below hold what is expected after the load, not what the fixture stores.
  std::string currentMode;
  double lastBonusDayTime;
  int streak;
  int cups;
  bool tutorialChallenges;
  RankupState rankup;
  bool newrat;
  int bonusChain;
};

// The two oldest records end in the same state, with the mode, the bonus and the ladder set by the
// migration. The newest keeps its stored values for these and only lacks the mod challenge, which
// gets its default.
const Migration migrations[] = {
    {"before-challenge-mode", "worldcup", 0, 0, 0, false, {1, 0, "samerica", "samerica2-3", 0.123}, false, 0},
    {"before-daily-chain", "worldcup", 0, 0, 0, false, {1, 0, "samerica", "samerica2-3", 0.123}, false, 0},
    {"before-mod-challenge", "challenge", 1798000000000, 3, 2, true, {4, 2, "asia", "asia1-2", 0.5}, true, 2},
};

TEST(SaveRecordLoad, OlderRecordsAreMigratedInOrder) {
  for (const Migration& m : migrations) {
    SCOPED_TRACE(m.fixture);
    engine::MemoryStorage storage;
    storeEntries(storage, fixture(m.fixture));
    SavedParts parts;
    SaveState state = parts.state();
    // A migrated record is reported apart from a restored one, which tells the caller to save it
    // in its new form.
    EXPECT_EQ(SaveRecord().load(storage, state), SaveRecord::Outcome::Migrated);
    const GameVars& g = parts.gameVars;
    EXPECT_EQ(g.currentMode, m.currentMode);
    EXPECT_EQ(g.lastBonusDayTime, m.lastBonusDayTime);
    EXPECT_EQ(g.multiplayer.streak, m.streak);
    EXPECT_EQ(g.multiplayer.cups, m.cups);
    EXPECT_EQ(g.tutorial.challenges, m.tutorialChallenges);
    EXPECT_EQ(g.challenges.rankup, m.rankup);
    EXPECT_EQ(g.tutorial.newrat, m.newrat);
    EXPECT_EQ(g.bonusChain, m.bonusChain);
    // None of the three records knows the mod challenge, so the default state is expected for each
    // of them.
    EXPECT_EQ(g.challenges.mod, ModChallengeState{});
    EXPECT_FALSE(g.tutorial.newturtle);
    EXPECT_FALSE(g.tutorial.modchallenge);
    EXPECT_EQ(g.money, 999) << "what the migrations do not touch is restored";
    EXPECT_EQ(storage.flushCount(SaveRecord::slot), 0) << "the caller makes the full save";
  }
}

// What each step of the load leaves behind for the "complete" record and its damaged copies.
enum Step { Creatures = 3, Items, Selected, Settings, Language, Stamp, Done };

// Each step is recognised by one value that differs from its default once the step has run. The
// rat stands for the creatures, since the dog before it can be restored even when the step fails.
bool restoredThrough(const SavedParts& p, int step) {
  switch (step) {
  case Creatures:
    return p.rat.level == 2;
  case Items:
    return p.items.at("battery").num == 2;
  case Selected:
    return p.selectedChar == "cat";
  case Settings:
    return p.gameVars.money == 999;
  case Language:
    // Loading a language is a call and not a stored value, so the list of calls shows whether this
    // step was reached.
    return !p.languagesLoaded.empty();
  default:
    // The time inside gameVars is another one, so finding 12345 proves that the stamp entry itself
    // was read.
    return p.gameVars.lastLocalTime == 12345;
  }
}

struct Failure {
  const char* fixture;
  // The first step that is not completed. The steps before it must have taken effect, while it and
  // the later ones must not.
  int failingStep;
  // The dog comes before the creature that fails.
  bool dogRestored;
  // The main entry decodes to a record, which makes it the backup; otherwise it is kept beside the backup.
  bool readable;
};

// The first two fail before a creature can be read, as their main entry does not decode. The third
// fails at a creature after the dog. In the last two only the stamp is bad, so everything else is
// already restored.
const Failure failures[] = {
    {"not-base64", Creatures, false, false},
    {"base64-with-space", Creatures, false, false},
    {"gene-list-longer-than-table", Creatures, true, true},
    {"stamp-missing", Stamp, true, true},
    {"stamp-out-of-range", Stamp, true, true},
};

TEST(SaveRecordLoad, AFailureEndsTheLoadAtItsStepAndKeepsTheRecordForABackup) {
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.fixture);
    engine::MemoryStorage storage;
    storeEntries(storage, fixture(f.fixture));
    // Both entries are read before the load, as the texts that the save further down has to keep.
    const auto stored = storage.get(SaveRecord::slot, SaveRecord::mainEntry);
    const auto stamp = storage.get(SaveRecord::slot, SaveRecord::stampEntry);
    SavedParts parts;
    SaveState state = parts.state();
    SaveRecord record;
    EXPECT_THROW(record.load(storage, state), std::runtime_error);
    // For a failure at Stamp, the steps from Creatures to Language must be done and Stamp not. For
    // a failure at Creatures, none of the six may be done.
    for (int step = Creatures; step < Done; ++step)
      EXPECT_EQ(restoredThrough(parts, step), step < f.failingStep) << "step " << step;
    EXPECT_EQ(parts.dog.level == 7, f.dogRestored);
    EXPECT_EQ(storage.flushCount(SaveRecord::slot), 0);

    // A save is allowed even though the load threw. This is the save that puts the old entries
    // aside before it writes new ones.
    record.writeFull(state, kNow);
    // A record that decodes goes to the backup entries, and one that does not goes to the entries
    // for unreadable ones. The other place must stay empty, so a useless copy never passes for a
    // backup.
    const char* mainCopy = f.readable ? SaveRecord::mainBackupEntry : SaveRecord::mainUnreadableEntry;
    const char* stampCopy = f.readable ? SaveRecord::stampBackupEntry : SaveRecord::stampUnreadableEntry;
    const char* neither = f.readable ? SaveRecord::mainUnreadableEntry : SaveRecord::mainBackupEntry;
    EXPECT_EQ(storage.get(SaveRecord::slot, mainCopy), stored);
    // Where the record had no stamp, both sides are empty: no stamp is made up for the copy.
    EXPECT_EQ(storage.get(SaveRecord::slot, stampCopy), stamp);
    EXPECT_FALSE(storage.get(SaveRecord::slot, neither));
    // Looks at the flushed slot, since a copy that was only set and not flushed would be lost with
    // the program.
    EXPECT_EQ(storage.flushed(SaveRecord::slot).count(mainCopy), 1u);
    EXPECT_EQ(decodedEntry(storage, SaveRecord::mainEntry)["gameVars"]["lastLocalTime"], kNow);
  }
}

TEST(SaveRecordLoad, ASlotTheStorageCannotReadFailsTheLoadAsAnUnreadableRecordDoes) {
  engine::MemoryStorage storage;
  storeEntries(storage, fixture("complete"));
  // Broken after the entries were stored, so the data is there and only reading the slot fails.
  storage.makeUnreadable(SaveRecord::slot, "not a JSON object");
  SavedParts parts;
  SaveState state = parts.state();
  SaveRecord record;
  try {
    record.load(storage, state);
    ADD_FAILURE() << "the load did not fail";
  } catch (const std::runtime_error& error) {
    // The full text is compared: one prefix from the record, then the storage's own message with
    // the slot and the reason.
    EXPECT_EQ(std::string(error.what()),
              "save record: Storage: slot \"wbb6_gjgkewjclesxj_90\" cannot be read: not a JSON object");
  }
  // A first start would have loaded a language. A slot that cannot be read must not be taken for
  // an empty one, or the save after it would replace the record without a word to the player.
  EXPECT_TRUE(parts.languagesLoaded.empty()) << "not a first start";
  EXPECT_EQ(parts.gameVars, GameVars{});

  record.writeFull(state, kNow);
  // No entry could be read from the slot, so there is nothing the record could copy into a backup.
  EXPECT_FALSE(storage.get(SaveRecord::slot, SaveRecord::mainBackupEntry)) << "the storage keeps the file itself";
  EXPECT_EQ(decodedEntry(storage, SaveRecord::mainEntry)["gameVars"]["lastLocalTime"], kNow);
}

// One start of the game on `storage`: a load that fails, then the save that follows the player's answer.
void startAndSaveAfterAFailure(engine::MemoryStorage& storage) {
  // Parts and record are new for each start, so only the storage carries anything over to the next
  // one.
  SavedParts parts;
  SaveState state = parts.state();
  SaveRecord record;
  EXPECT_THROW(record.load(storage, state), std::runtime_error);
  record.writeFull(state, kNow);
}

TEST(SaveRecordLoad, UnreadableRecordsInARowNeverReplaceTheNewestReadableBackup) {
  // The main entry of both fixtures decodes, yet their load fails at a later point. That makes
  // them fit for a backup and lets each play the part of a readable record here.
  const Json readable = fixture("gene-list-longer-than-table");
  const Json newerReadable = fixture("stamp-missing");
  engine::MemoryStorage storage;
  storeEntries(storage, readable);
  startAndSaveAfterAFailure(storage);
  const auto backup = storage.get(SaveRecord::slot, SaveRecord::mainBackupEntry);
  const auto stampBackup = storage.get(SaveRecord::slot, SaveRecord::stampBackupEntry);
  // The backups are dereferenced in the loop, so the test ends here if the first failure left
  // none.
  ASSERT_TRUE(backup);

  for (const char* damaged : {"not-base64", "base64-with-space"}) {
    SCOPED_TRACE(damaged);
    // Storing a fixture replaces the entries it brings and leaves the backup entries in the slot,
    // as on a device where the record is damaged again after a recovery.
    storeEntries(storage, fixture(damaged));
    startAndSaveAfterAFailure(storage);
    const auto slot = storage.flushed(SaveRecord::slot);
    EXPECT_EQ(slot.at(SaveRecord::mainBackupEntry), *backup);
    EXPECT_EQ(slot.at(SaveRecord::stampBackupEntry), *stampBackup);
    EXPECT_EQ(slot.at(SaveRecord::mainUnreadableEntry), fixture(damaged)[SaveRecord::mainEntry].get<std::string>())
        << "the newest unreadable copy, beside the backup";
  }

  // A newer record that still reads (its stamp lost) becomes the backup, and no older stamp stays beside it.
  storeEntries(storage, newerReadable);
  // The save before this left a stamp in the slot. It is taken out by hand, so this record surely
  // has none when the load reads it.
  storage.remove(SaveRecord::slot, SaveRecord::stampEntry);
  startAndSaveAfterAFailure(storage);
  // The expected text is encoded here from the fixture, so the newer record must have replaced the
  // older backup unchanged.
  EXPECT_EQ(storage.get(SaveRecord::slot, SaveRecord::mainBackupEntry),
            Base64::encode(newerReadable[SaveRecord::mainEntry].dump()));
  EXPECT_FALSE(storage.get(SaveRecord::slot, SaveRecord::stampBackupEntry));
  // A readable record that fails does not clear the place for unreadable ones, which still holds
  // the last damaged text from the loop.
  EXPECT_EQ(storage.get(SaveRecord::slot, SaveRecord::mainUnreadableEntry),
            fixture("base64-with-space")[SaveRecord::mainEntry].get<std::string>());
}

TEST(SaveRecordLoad, AReadableRecordLeavesNoBackup) {
  engine::MemoryStorage storage;
  storeEntries(storage, fixture("complete"));
  SavedParts parts;
  SaveState state = parts.state();
  SaveRecord record;
  record.load(storage, state);
  record.writeFull(state, kNow);
  // Copies are made only for a record whose load failed. After a good load the save simply
  // replaces it and leaves no extra entries behind.
  EXPECT_FALSE(storage.get(SaveRecord::slot, SaveRecord::mainBackupEntry));
  EXPECT_FALSE(storage.get(SaveRecord::slot, SaveRecord::stampBackupEntry));
  EXPECT_FALSE(storage.get(SaveRecord::slot, SaveRecord::mainUnreadableEntry));
}

} // namespace

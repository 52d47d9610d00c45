/*
 * Checks the six continent creature classes: their starting values, how an enemy record's look and
 * stats are copied into them, and how their libraries are loaded, disposed and built again. Loads
 * finish on a later turn, so a test settles until its callback count is reached before it reads
 * _library, and drains where a surplus callback must show. The last test joins both halves by
 * applying each roster look to the movies of a loaded library.
 */
#include "LibraryFixture.h"
#include "model/creatures/AfricaEnemyCreature.h"
#include "model/creatures/AsiaEnemyCreature.h"
#include "model/creatures/EnemyCreatures.h"
#include "model/creatures/EuropeEnemyCreature.h"
#include "model/creatures/NamericaEnemyCreature.h"
#include "model/creatures/OceanEnemyCreature.h"
#include "model/creatures/SamericaEnemyCreature.h"

#include <map>

namespace {

// A name that matches no branch yields a NamericaEnemyCreature instead of null, so a misspelt name
// shows only through checks such as the one on libraryName.
std::unique_ptr<ContinentEnemyCreature> makeContinent(const std::string& name, engine::Random& random) {
  if (name == "europe_enemies")
    return std::make_unique<EuropeEnemyCreature>(random);
  if (name == "africa_enemies")
    return std::make_unique<AfricaEnemyCreature>(random);
  if (name == "asia_enemies")
    return std::make_unique<AsiaEnemyCreature>(random);
  if (name == "samerica_enemies")
    return std::make_unique<SamericaEnemyCreature>(random);
  if (name == "ocean_enemies")
    return std::make_unique<OceanEnemyCreature>(random);
  return std::make_unique<NamericaEnemyCreature>(random);
}

const char* const continentNames[] = {"europe_enemies",   "africa_enemies", "asia_enemies",
                                      "samerica_enemies", "ocean_enemies",  "namerica_enemies"};

// Position is what counts here: setupLook copies by index, with the near limbs at 0 and 1 and the
// far limbs, which carry the filter, at 4 and 5.
const char* const partNames[] = {
    "leg1", "arm1", "tail", "body", "leg2", "arm2", "head", "on_head", "in_front_of_all", "above_of_all"};

std::vector<int> framesOf(const std::vector<LookPart>& look) {
  std::vector<int> frames;
  for (const LookPart& part : look)
    frames.push_back(part.frame);
  return frames;
}

// Without filterAll at most ten frames may be given, because each index is looked up in partNames.
// With it, each part gets the name x and a set filter, so a setupLook that copied either field
// would be noticed.
std::vector<LookPart> lookWith(const std::vector<int>& frames, bool filterAll) {
  std::vector<LookPart> look;
  for (std::size_t i = 0; i < frames.size(); ++i)
    look.push_back({filterAll ? "x" : partNames[i], frames[i], filterAll});
  return look;
}

EnemyRecord recordWith(const CreatureStats& stats, std::int32_t level) {
  EnemyRecord record;
  record.stats = stats;
  record.level = level;
  return record;
}

class ContinentCreature : public LibraryFixture {};

TEST_F(ContinentCreature, EveryClassStartsWithTheDefaultStatsAndAPlainLook) {
  for (const char* name : continentNames) {
    const auto creature = makeContinent(name, random);
    EXPECT_EQ(creature->libraryName(), name);
    EXPECT_EQ(creature->life, 300) << name;
    EXPECT_EQ(creature->level, 1) << name;
    EXPECT_EQ(creature->crit, 0.1) << name;
    EXPECT_EQ(creature->attack, 10) << name;
    EXPECT_EQ(creature->defence, 0.9) << name;
    EXPECT_EQ(creature->heal, 10) << name;
    EXPECT_EQ(creature->evasion, 0.1) << name;
    EXPECT_EQ(creature->_library, nullptr) << name;
    ASSERT_EQ(creature->look.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
      EXPECT_EQ(creature->look[i].name, partNames[i]);
      EXPECT_EQ(creature->look[i].frame, 0);
      EXPECT_EQ(creature->look[i].filter, i == 4 || i == 5) << partNames[i];
    }
  }
}

TEST_F(ContinentCreature, SetupLookCopiesFramesByPositionAndTheFarLimbsFollowTheNearOnes) {
  struct Case {
    const char* name;
    std::vector<LookPart> given;
    std::vector<int> frames;
  };
  // In the first case the 7 and 9 given at positions 4 and 5 give way to the 3 and 5 from
  // positions 0 and 1. In the last case two frames fill positions 0 and 1, the far limbs follow
  // with 6 and 4, and the other six parts stay at 0.
  const Case cases[] = {
      {"far limbs differ", lookWith({3, 5, 1, 2, 7, 9, 4, 0, 1, 2}, false), {3, 5, 1, 2, 3, 5, 4, 0, 1, 2}},
      {"names and marks of the record are ignored",
       lookWith({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true),
       {1, 2, 3, 4, 1, 2, 7, 8, 9, 10}},
      {"a short look keeps the rest", lookWith({6, 4}, false), {6, 4, 0, 0, 6, 4, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // A new creature for each case, since the short look expects the parts it doesn't reach to be
    // at frame 0.
    EuropeEnemyCreature creature(random);
    creature.setupLook(c.given);
    EXPECT_EQ(framesOf(creature.look), c.frames) << c.name;
    for (std::size_t i = 0; i < 10; ++i) {
      EXPECT_EQ(creature.look[i].name, partNames[i]) << c.name;
      EXPECT_EQ(creature.look[i].filter, i == 4 || i == 5) << c.name;
    }
  }
}

TEST_F(ContinentCreature, SetupStatsCopiesEveryStatAndAlwaysTheLevel) {
  AsiaEnemyCreature creature(random);
  // Life loses its fraction, 950.9 becoming 950, while the other stats keep theirs.
  creature.setupStats(recordWith({0.25, 31, 0.7, 12, 0.05, 950.9}, 14));
  EXPECT_EQ(std::tuple(creature.crit, creature.attack, creature.defence, creature.heal, creature.evasion),
            std::tuple(0.25, 31.0, 0.7, 12.0, 0.05));
  EXPECT_EQ(creature.life, 950);
  EXPECT_EQ(creature.level, 14);

  creature.setupStats(recordWith({0.01, 5, 1, 0, 0, 120}, -1));
  EXPECT_EQ(std::tuple(creature.crit, creature.attack, creature.defence, creature.heal, creature.evasion),
            std::tuple(0.01, 5.0, 1.0, 0.0, 0.0));
  EXPECT_EQ(creature.life, 120);
  EXPECT_EQ(creature.level, -1) << "unlike a playable creature, -1 is copied";
}

TEST_F(ContinentCreature, LoadsAndFreesItsGeneratedLibrary) {
  for (const char* name : continentNames) {
    auto creature = makeContinent(name, random);
    int calls = 0;
    creature->loadLibrary([&] { ++calls; });
    EXPECT_EQ(calls, 0) << "the load completes on a later turn";
    ASSERT_TRUE(settle([&] { return calls > 0; })) << name;
    // Settling stops at the first callback; draining gives a second one the chance to show before
    // the count is checked.
    drain();
    EXPECT_EQ(calls, 1) << name;
    ASSERT_NE(creature->_library, nullptr);
    EXPECT_TRUE(hasBytes(name));
    EXPECT_NE(creature->_library->createMovie("char_mc"), nullptr);

    // Kept across the dispose, to show that the old library refuses to create movies and that the
    // next load replaces it.
    const auto built = creature->_library;
    creature->disposeLibrary();
    EXPECT_FALSE(hasBytes(name)) << name;
    EXPECT_EQ(creature->_library, built) << "the disposed library stays until the next build";
    EXPECT_THROW(built->createMovie("char_mc"), std::exception);
    EXPECT_NO_THROW(creature->disposeLibrary()) << "a second dispose in a row";

    creature->loadLibrary([&] { ++calls; });
    // The count carries on from the first load, so the second completion brings it to 2.
    ASSERT_TRUE(settle([&] { return calls == 2; })) << name;
    EXPECT_NE(creature->_library, built) << "a load after a dispose builds a new library";
    creature->disposeLibrary();
  }
}

TEST_F(ContinentCreature, DisposeBeforeAnyBuildOnlyDropsTheArchive) {
  OceanEnemyCreature creature(random);
  EXPECT_NO_THROW(creature.disposeLibrary());
  EXPECT_EQ(creature._library, nullptr);
  EXPECT_FALSE(trace.contains("Uncaught"));
}

TEST_F(ContinentCreature, ALoadOfABuiltLibraryQueuesTheArchiveAgainAndCallsBackWithoutABuild) {
  NamericaEnemyCreature creature(random);
  int calls = 0;
  creature.loadLibrary([&] { ++calls; });
  ASSERT_TRUE(settle([&] { return calls == 1; }));
  const auto built = creature._library;
  // With the bytes gone, finding them again at the end proves a new request and not a leftover of
  // the first load.
  assets.removeByteArray("namerica_enemies");
  creature.loadLibrary([&] { ++calls; });
  ASSERT_TRUE(settle([&] { return calls == 2; }));
  drain();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(creature._library, built);
  EXPECT_TRUE(hasBytes("namerica_enemies")) << "the archive was requested again";
  creature.disposeLibrary();
}

TEST_F(ContinentCreature, EveryRosterLookResolvesInItsContinentsLibrary) {
  const EnemyCreatures roster;
  // The pointers lead into the roster's own list, so the roster must outlive this map.
  std::map<std::string, std::vector<const EnemyRecord*>> byCreature;
  for (const EnemyRecord& record : roster.enemyCreaturesList)
    byCreature[record.creature].push_back(&record);
  // Equal sizes, together with the at call below that throws on a missing key, prove that the
  // roster uses exactly the six names.
  ASSERT_EQ(byCreature.size(), std::size(continentNames));
  for (const char* name : continentNames) {
    auto creature = makeContinent(name, random);
    bool loaded = false;
    creature->loadLibrary([&] { loaded = true; });
    ASSERT_TRUE(settle([&] { return loaded; })) << name;
    const auto body = creature->_library->createMovie("char_mc");
    for (const EnemyRecord* record : byCreature.at(name)) {
      creature->setupLook(record->look);
      // Reads the creature's look and not the record's, so the far limbs are tested with the
      // frames they really receive.
      for (const LookPart& part : creature->look) {
        const auto movie = childMovie(*body, part.name);
        ASSERT_NE(movie, nullptr) << name << " " << part.name;
        // Frames count from 0, so a movie of 3 frames accepts 0 to 2.
        EXPECT_LT(part.frame, movie->numFrames()) << record->id << " " << part.name;
        EXPECT_NO_THROW(movie->goTo(part.frame)) << record->id << " " << part.name;
      }
    }
    creature->disposeLibrary();
  }
}

} // namespace

/*
 * Checks the registry that owns one object per creature row: the row table, the lookups by name,
 * what construction does, and library requests by name or index. The fixture supplies the overlay
 * and completion callbacks that the constructor takes. Requests finish on later turns and share a
 * single callback slot in the registry, so their order matters and tests settle or drain before
 * reading results. Libraries that a test loads are disposed before its registry goes.
 */
#include "model/creatures/CreaturesManager.h"

#include "LibraryFixture.h"
#include "model/creatures/AfricaEnemyCreature.h"
#include "model/creatures/AsiaEnemyCreature.h"
#include "model/creatures/CatCreature.h"
#include "model/creatures/DogCreature.h"
#include "model/creatures/EuropeEnemyCreature.h"
#include "model/creatures/NamericaEnemyCreature.h"
#include "model/creatures/OceanEnemyCreature.h"
#include "model/creatures/RatCreature.h"
#include "model/creatures/SamericaEnemyCreature.h"
#include "model/creatures/TurtleCreature.h"

#include <set>
#include <typeinfo>
#include <vector>

namespace {

// The callbacks handed to a registry capture this fixture, so a registry must not outlive it;
// holding it in a local of the test ensures that.
class Registry : public LibraryFixture {
protected:
  // The generator is passed by reference, so a test can check afterwards how many draws the
  // construction used up.
  std::unique_ptr<CreaturesManager> makeRegistry(engine::Random& draws) {
    return std::make_unique<CreaturesManager>(draws, showLoading(), [this] { ++constructed; });
  }
  // Records the overlay ratios the registry asks for.
  std::function<void(double)> showLoading() {
    return [this](double ratio) { overlay.push_back(ratio); };
  }
  int constructed = 0;
  // Ratios in the order of the calls; a construction alone leaves 0 and then 1.
  std::vector<double> overlay;
};

TEST_F(Registry, HoldsTheFourteenRowsInTheirFixedOrder) {
  struct Case {
    const char* name;
    const std::type_info& type;
    bool playable;
    // Empty differs from false: the rows that aren't playable carry no availability at all, while
    // rat and turtle are playable with false.
    std::optional<bool> available;
  };
  // The order is part of the contract, because a request may name its row by index and the random
  // draws of the objects follow it.
  const Case cases[] = {
      {"dog", typeid(DogCreature), true, true},
      {"cat", typeid(CatCreature), true, true},
      {"rat", typeid(RatCreature), true, false},
      {"turtle", typeid(TurtleCreature), true, false},
      {"enemydog", typeid(DogCreature), false, std::nullopt},
      {"enemycat", typeid(CatCreature), false, std::nullopt},
      {"enemyrat", typeid(RatCreature), false, std::nullopt},
      {"enemyturtle", typeid(TurtleCreature), false, std::nullopt},
      {"europe_enemies", typeid(EuropeEnemyCreature), false, std::nullopt},
      {"africa_enemies", typeid(AfricaEnemyCreature), false, std::nullopt},
      {"asia_enemies", typeid(AsiaEnemyCreature), false, std::nullopt},
      {"samerica_enemies", typeid(SamericaEnemyCreature), false, std::nullopt},
      {"ocean_enemies", typeid(OceanEnemyCreature), false, std::nullopt},
      {"namerica_enemies", typeid(NamericaEnemyCreature), false, std::nullopt},
  };
  const auto registry = makeRegistry(random);
  ASSERT_EQ(registry->creaturesList.size(), std::size(cases));
  // Equal addresses collapse in a set, so 14 entries at the end prove that no two rows share an
  // object, even where they share a class as dog and enemydog do.
  std::set<const Creature*> objects;
  for (std::size_t row = 0; row < std::size(cases); ++row) {
    const Case& c = cases[row];
    const CreatureEntry& entry = registry->creaturesList[row];
    EXPECT_EQ(entry.name, c.name);
    ASSERT_NE(entry.inst, nullptr) << c.name;
    // Applied to a reference to a polymorphic object, typeid yields the dynamic type, so the
    // derived class is compared and not Creature.
    const Creature& object = *entry.inst;
    EXPECT_EQ(typeid(object), c.type) << c.name;
    EXPECT_EQ(entry.playable, c.playable) << c.name;
    EXPECT_EQ(entry.available, c.available) << c.name;
    EXPECT_EQ(registry->getInst(c.name), entry.inst.get()) << c.name;
    EXPECT_EQ(registry->getLibrary(c.name), nullptr) << c.name << " has no library before a load";
    objects.insert(entry.inst.get());
  }
  EXPECT_EQ(objects.size(), std::size(cases));
  EXPECT_EQ(registry->enemyCreatures.enemyCreaturesList.size(), 121u);
}

TEST_F(Registry, LookupsMatchWholeNamesInTheirOwnCase) {
  const auto registry = makeRegistry(random);
  EXPECT_NE(dynamic_cast<RatCreature*>(registry->getInst("rat")), nullptr);
  // Wrong case, an empty name, a prefix, a trailing space, and the ids of a continent and of a
  // fight: each comes close to a row name without being one.
  for (const char* name : {"Dog", "", "DOG", "enemy", "dog ", "europe", "europe1-1"}) {
    EXPECT_EQ(registry->getInst(name), nullptr) << '"' << name << '"';
    EXPECT_EQ(registry->getLibrary(name), nullptr) << '"' << name << '"';
  }
}

TEST_F(Registry, TheOpponentOfAKindIsAnObjectOfItsOwn) {
  const auto registry = makeRegistry(random);
  auto& dog = dynamic_cast<DogCreature&>(*registry->getInst("dog"));
  auto& opponent = dynamic_cast<DogCreature&>(*registry->getInst("enemydog"));
  // Copies, not references, so that a change leaking over from the opponent would show in the
  // comparison.
  const auto dogLook = dog.look;
  const double dogAttack = dog.attack;
  opponent.setupStats({0.2, 99, 0.5, 7, 0.2, 999}, 30);
  opponent.changeLook("head", 5);
  opponent.creatureName = "Rival";
  EXPECT_EQ(dog.attack, dogAttack);
  EXPECT_EQ(dog.level, 1);
  EXPECT_EQ(dog.look, dogLook);
  EXPECT_TRUE(dog.creatureName.empty());
}

TEST_F(Registry, ConstructionCallsBackOnceBeforeItReturnsWithTheRegistrySet) {
  const CreaturesManager* seen = nullptr;
  std::size_t rowsSeen = 0;
  int calls = 0;
  std::vector<double> overlayAtCallback;
  // The callback runs inside the constructor, when the local registry is not yet assigned, so it
  // has to reach the object through CreaturesManager::inst.
  const auto registry = std::make_unique<CreaturesManager>(random, showLoading(), [&] {
    ++calls;
    seen = CreaturesManager::inst;
    rowsSeen = CreaturesManager::inst->creaturesList.size();
    overlayAtCallback = overlay;
  });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(overlayAtCallback, (std::vector<double>{0, 1}))
      << "laid over the construction, removed before the callback";
  EXPECT_EQ(seen, registry.get());
  EXPECT_EQ(rowsSeen, 14u) << "every object exists when the callback runs";
  drain();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(assets.isLoading()) << "construction loads nothing";
}

TEST_F(Registry, TheObjectsDrawTheirPoisonPowersInRowOrder) {
  // Four powers per object, 14 objects: the draws run out exactly at the last row.
  std::vector<double> draws;
  // The values run from 0 to 55/56 and all differ, so objects that drew in another order could be
  // told apart.
  for (int k = 0; k < 56; ++k)
    draws.push_back(k / 56.0);
  engine::ScriptedRandom scripted(draws);
  const auto registry = makeRegistry(scripted);
  EXPECT_EQ(scripted.remaining(), 0u);

  engine::ScriptedRandom again(draws);
  // Replays the same sequence: each plain Creature takes the next four draws, so row 2, the rat,
  // is compared with draws 8 to 11 counted from 0.
  for (const CreatureEntry& entry : registry->creaturesList) {
    const Creature alone(again);
    EXPECT_EQ(entry.inst->action_types, alone.action_types) << entry.name;
  }
}

TEST_F(Registry, ALibraryRequestLoadsTheRowByNameOrIndex) {
  struct Case {
    const char* name;
    int no;
    const char* argName;
    const char* loads;
  };
  // Index 0 is the dog's row, so a cat loaded by the third case shows that the name decides. In
  // the second case the empty name leaves the choice to index 2, the rat.
  const Case cases[] = {
      {"a name with the index -1", -1, "rat", "rat"},
      {"an index alone", 2, "", "rat"},
      {"the name wins over the index", 0, "cat", "cat"},
      {"a continent row", -1, "ocean_enemies", "ocean_enemies"},
  };
  for (const Case& c : cases) {
    const auto registry = makeRegistry(random);
    int calls = 0;
    registry->loadCreatureLibrary([&] { ++calls; }, c.no, c.argName);
    ASSERT_TRUE(settle([&] { return calls > 0; })) << c.name;
    drain();
    EXPECT_EQ(calls, 1) << c.name;
    // Looks at each row, so a library loaded for a row that wasn't asked for fails as well.
    for (const CreatureEntry& entry : registry->creaturesList)
      EXPECT_EQ(registry->getLibrary(entry.name) != nullptr, entry.name == c.loads) << c.name << " " << entry.name;
    EXPECT_EQ(registry->getLibrary(c.loads), registry->getInst(c.loads)->_library);
    registry->getInst(c.loads)->disposeLibrary();
  }
}

TEST_F(Registry, ARequestForABuiltLibraryCompletesWithOneCallback) {
  const auto registry = makeRegistry(random);
  int first = 0;
  registry->loadCreatureLibrary([&] { ++first; }, -1, "dog");
  ASSERT_TRUE(settle([&] { return first == 1; }));
  const auto built = registry->getLibrary("dog");
  int second = 0;
  registry->loadCreatureLibrary([&] { ++second; }, -1, "dog");
  EXPECT_EQ(second, 0) << "the archive is queued again first";
  ASSERT_TRUE(settle([&] { return second > 0; }));
  drain();
  EXPECT_EQ(second, 1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(registry->getLibrary("dog"), built) << "nothing is built again";
  registry->getInst("dog")->disposeLibrary();
}

TEST_F(Registry, ALaterRequestTakesOverTheOneCallbackSlot) {
  const auto registry = makeRegistry(random);
  int first = 0;
  int second = 0;
  registry->loadCreatureLibrary([&] { ++first; }, -1, "dog");
  registry->loadCreatureLibrary([&] { ++second; }, -1, "cat");
  // Both archives still load, and each completion calls whatever the slot holds by then. The cat's
  // request has replaced the dog's callback, so the second counter reaches 2 and the first stays
  // at 0.
  ASSERT_TRUE(settle([&] { return second == 2; }));
  drain();
  EXPECT_EQ(first, 0) << "the earlier request's callback is never called";
  EXPECT_EQ(second, 2) << "the later one's runs at both completions";
  EXPECT_NE(registry->getLibrary("dog"), nullptr);
  EXPECT_NE(registry->getLibrary("cat"), nullptr);
  registry->getInst("dog")->disposeLibrary();
  registry->getInst("cat")->disposeLibrary();
}

TEST_F(Registry, ARequestThatNamesNoRowIsTracedAndDropped) {
  struct Case {
    const char* name;
    int no;
    const char* argName;
  };
  // Index 1 is a valid row, but a name that is given rules the index out, and Cat matches no row.
  // The rows run from 0 to 13, so 14 is the first index past them.
  const Case cases[] = {
      {"an unknown name", -1, "dragon"},
      {"an unknown name overrides a good index", 1, "Cat"},
      {"no name and index -1", -1, ""},
      {"an index past the rows", 14, ""},
  };
  for (const Case& c : cases) {
    const auto registry = makeRegistry(random);
    int pending = 0;
    registry->loadCreatureLibrary([&] { ++pending; }, -1, "turtle");
    // Cleared so that a message found below can only come from the bad request.
    trace.clear();
    int calls = 0;
    registry->loadCreatureLibrary([&] { ++calls; }, c.no, c.argName);
    EXPECT_TRUE(trace.contains("No creature row")) << c.name;
    // Lets the turtle's load run to its end, which the dropped request must not have disturbed.
    drain();
    EXPECT_EQ(calls, 0) << c.name;
    EXPECT_EQ(pending, 1) << c.name << ": the pending request keeps its slot";
    EXPECT_FALSE(assets.isLoading()) << c.name;
    registry->getInst("turtle")->disposeLibrary();
  }
}

} // namespace

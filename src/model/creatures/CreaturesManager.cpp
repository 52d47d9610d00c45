/*
 * Builds the creature objects from a fixed table and serves them by exact name or row index. The
 * constructor publishes the manager in inst, fills creaturesList in table order and reports
 * through the two callbacks. A library load goes from loadCreatureLibrary to the row's Creature,
 * which calls back into onCreatureLibraryLoaded once the library is built; that lifts the overlay
 * and runs the stored callback.
 */
#include "model/creatures/CreaturesManager.h"

#include "engine/core/Trace.h"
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

namespace {

struct Row {
  const char* name;
  std::unique_ptr<Creature> (*make)(engine::Random&);
  bool playable;
  std::optional<bool> available;
};

template <typename T> std::unique_ptr<Creature> make(engine::Random& random) {
  return std::make_unique<T>(random);
}

// clang-format off
const Row rows[] = {
    {"dog",              make<DogCreature>,           true,  true},
    {"cat",              make<CatCreature>,           true,  true},
    {"rat",              make<RatCreature>,           true,  false},
    {"turtle",           make<TurtleCreature>,        true,  false},
    {"enemydog",         make<DogCreature>,           false, std::nullopt},
    {"enemycat",         make<CatCreature>,           false, std::nullopt},
    {"enemyrat",         make<RatCreature>,           false, std::nullopt},
    {"enemyturtle",      make<TurtleCreature>,        false, std::nullopt},
    {"europe_enemies",   make<EuropeEnemyCreature>,   false, std::nullopt},
    {"africa_enemies",   make<AfricaEnemyCreature>,   false, std::nullopt},
    {"asia_enemies",     make<AsiaEnemyCreature>,     false, std::nullopt},
    {"samerica_enemies", make<SamericaEnemyCreature>, false, std::nullopt},
    {"ocean_enemies",    make<OceanEnemyCreature>,    false, std::nullopt},
    {"namerica_enemies", make<NamericaEnemyCreature>, false, std::nullopt},
};
// clang-format on

} // namespace

CreaturesManager* CreaturesManager::inst = nullptr;

CreaturesManager::CreaturesManager(engine::Random& random, std::function<void(double)> showLoading,
                                   std::function<void()> onLoaded)
    : showLoading(std::move(showLoading)), onLoaded(std::move(onLoaded)) {
  inst = this;
  // The parameters of the same names were moved from in the initialiser list, so the members have
  // to be reached through this.
  this->showLoading(0);
  for (const Row& row : rows)
    creaturesList.push_back({row.name, row.make(random), row.playable, row.available});
  this->showLoading(1);
  if (this->onLoaded)
    this->onLoaded();
}

CreaturesManager::~CreaturesManager() {
  // A manager made later has already put itself in inst, and destroying the older one must not
  // clear that.
  if (inst == this)
    inst = nullptr;
}

void CreaturesManager::loadCreatureLibrary(std::function<void()> onLoaded, int no, const std::string& name) {
  if (!name.empty()) {
    const CreatureEntry* row = rowNamed(name);
    // A name overrides the number passed in: "rat" gives 2, its offset in the list. An unknown
    // name gives -1, which the range check below turns away.
    no = row ? static_cast<int>(row - creaturesList.data()) : -1;
  }
  if (no < 0 || no >= static_cast<int>(creaturesList.size())) {
    engine::trace("No creature row " + (name.empty() ? std::to_string(no) : "\"" + name + "\"") + " to load");
    return;
  }
  // Stored before the load starts, so the completion finds the new callback however soon it comes.
  this->onLoaded = std::move(onLoaded);
  this->showLoading(0);
  // Capturing this is enough because creaturesList owns the creature, and a destroyed creature
  // drops its pending completions.
  creaturesList[no].inst->loadLibrary([this] { onCreatureLibraryLoaded(); });
}

void CreaturesManager::onCreatureLibraryLoaded() {
  this->showLoading(1);
  if (onLoaded)
    onLoaded();
}

std::shared_ptr<zembra::Library> CreaturesManager::getLibrary(const std::string& creatureName) const {
  const CreatureEntry* row = rowNamed(creatureName);
  // After disposeLibrary this still returns the disposed library, since the creature keeps its
  // pointer until the next build.
  return row ? row->inst->_library : nullptr;
}

Creature* CreaturesManager::getInst(const std::string& creatureName) const {
  const CreatureEntry* row = rowNamed(creatureName);
  return row ? row->inst.get() : nullptr;
}

const CreatureEntry* CreaturesManager::rowNamed(const std::string& name) const {
  for (const CreatureEntry& entry : creaturesList)
    if (entry.name == name)
      return &entry;
  return nullptr;
}

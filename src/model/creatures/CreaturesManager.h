#pragma once

#include "engine/core/Random.h"
#include "model/creatures/CreatureEntry.h"
#include "model/creatures/EnemyCreatures.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zembra {
class Library;
}

// The one owner of every creature object: the four playable creatures, a second object of each playable kind
// for PvP opponents, and one object per continent for its enemies, in 14 fixed rows whose order the save
// record and the lab rely on. Every object is made at once, without a library, drawing its poison powers from
// the one logic random source in row order.
class CreaturesManager {
public:
  // Makes the roster, then every row's object behind the loading overlay, and calls `onLoaded` before it
  // returns; `inst` is already set by then. The caller's `showLoading` lays the overlay (0) and removes it (1).
  CreaturesManager(engine::Random& random, std::function<void(double)> showLoading, std::function<void()> onLoaded);
  ~CreaturesManager();
  CreaturesManager(const CreaturesManager&) = delete;
  CreaturesManager& operator=(const CreaturesManager&) = delete;

  static CreaturesManager* inst;

  // Loads the library of the row named `name` (when not empty) or of row `no`, behind the loading overlay, and
  // calls `onLoaded` when it is ready, also when it was built already. One callback slot: a request made before
  // the previous one completed takes it over. A request that names no row is traced and dropped.
  void loadCreatureLibrary(std::function<void()> onLoaded, int no = -1, const std::string& name = "");
  // The named row's library, or null when it has none or no row has that exact name.
  std::shared_ptr<zembra::Library> getLibrary(const std::string& creatureName) const;
  // The named row's object, or null when no row has that exact name.
  Creature* getInst(const std::string& creatureName) const;

  const EnemyCreatures enemyCreatures;
  std::vector<CreatureEntry> creaturesList;

private:
  void onCreatureLibraryLoaded();
  const CreatureEntry* rowNamed(const std::string& name) const;

  std::function<void(double)> showLoading;
  std::function<void()> onLoaded;
};

#pragma once

#include "battle/FightResults.h"
#include "battle/RewardChests.h"
#include "engine/core/MemoryStorage.h"
#include "engine/core/Random.h"
#include "model/SaveRecord.h"
#include "model/creatures/CatCreature.h"
#include "model/creatures/DogCreature.h"
#include "model/creatures/EnemyCreatures.h"
#include "model/creatures/RatCreature.h"
#include "model/creatures/TurtleCreature.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

// A game service that keeps the achievements asked for, in order.
class RecordingServices : public GameServiceFront {
public:
  void getAchivement(const std::string& what) override { asked.push_back(what); }
  std::vector<std::string> asked;
};

// The player's side of a fight's results without the rest of the game: the playable rows of the creature
// registry (dog and cat available), the item table, the settings and progress record, the won-event record and
// a save record in memory, read once as a fresh start.
struct ResultsWorld {
  explicit ResultsWorld(std::uint64_t seed = 5) : creatureRandom(seed) {
    registry.push_back({"dog", std::make_unique<DogCreature>(creatureRandom), true, true});
    registry.push_back({"cat", std::make_unique<CatCreature>(creatureRandom), true, true});
    registry.push_back({"rat", std::make_unique<RatCreature>(creatureRandom), true, false});
    registry.push_back({"turtle", std::make_unique<TurtleCreature>(creatureRandom), true, false});
    for (const ShopItemMember& member : SaveRecord::shopItemMembers)
      items[member.name];
    SaveState loading = state();
    record.load(storage, loading);
  }

  PlayableCreature& creature(const std::string& name) {
    for (CreatureEntry& row : registry)
      if (row.name == name)
        return dynamic_cast<PlayableCreature&>(*row.inst);
    throw std::invalid_argument("no creature " + name);
  }

  SaveState state() {
    SaveState saved{gameVars, selectedChar, {}, items, [] {}};
    for (CreatureEntry& row : registry)
      saved.creatures.push_back(
          {row.name, row.available ? &*row.available : nullptr, dynamic_cast<PlayableCreature*>(row.inst.get()), true});
    return saved;
  }

  ResultsContext context(const std::string& fighter, engine::Random& random) {
    return {gameVars, lastWonObj, creature(fighter), registry, items, services, random, [this] {
              SaveState saving = state();
              record.writeFull(saving, 1.8e12);
              ++saves;
            }};
  }

  engine::Random creatureRandom;
  std::vector<CreatureEntry> registry;
  std::map<std::string, ShopItem> items;
  GameVars gameVars;
  std::string selectedChar = "dog";
  WonEvent lastWonObj;
  RecordingServices services;
  engine::MemoryStorage storage;
  SaveRecord record;
  int saves = 0;
};

// What the stored record holds, read back into a world of its own.
struct StoredWorld : ResultsWorld {
  explicit StoredWorld(engine::MemoryStorage& from) : ResultsWorld(5) {
    SaveRecord reader;
    SaveState loading = state();
    reader.load(from, loading);
  }
};

// A cup fight's ticket as the map builds it: the cup, the fight's roster row and its reward.
inline FightTicket cupTicket(PlayableCreature& player, const EnemyRecord& enemy, const std::string& cup, int fight) {
  FightTicket ticket;
  ticket.tournament = cup;
  ticket.enemy = enemy;
  ticket.reward = std::get<CupLevel*>(player.worldCup.getTournamentById(cup))->enemies[fight].reward;
  return ticket;
}

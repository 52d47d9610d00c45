#pragma once

#include "battle/BattleSetup.h"
#include "engine/core/Random.h"
#include "model/creatures/ContinentEnemyCreature.h"
#include "model/creatures/EnemyCreatures.h"
#include "model/creatures/PlayableCreature.h"

#include <map>
#include <memory>
#include <string>

// The creature objects of fights run without the shell (tests, the fight simulator, the bench): the four
// playable kinds and the six continents' enemy creatures, with the roster.
class FightCreatures {
public:
  explicit FightCreatures(engine::Random& random);

  // "dog", "cat", "rat" or "turtle"; null for anything else.
  PlayableCreature* playable(const std::string& kind);
  // A roster record's `creature`, such as "europe_enemies"; null for anything else.
  ContinentEnemyCreature* continent(const std::string& name);

  // A cup or challenge fight of `player` (its stats computed here) against `record`, whose continent creature
  // takes the record's stats.
  BattleSetup fightAgainst(PlayableCreature& player, const EnemyRecord& record);
  // The tutorial fight against the roster row "tutorial": no player crits in it.
  BattleSetup tutorialFight(PlayableCreature& player);
  // A mod challenge fight: the base animal takes the mod formula's stats (keeping its level), fights on six
  // slots from `life`, the life carried over from the previous mod fight.
  BattleSetup modFightAgainst(PlayableCreature& base, const std::vector<int>& modSkills, std::int32_t life,
                              const EnemyRecord& record);

  const EnemyCreatures roster;

private:
  ContinentEnemyCreature& carrierOf(const EnemyRecord& record);

  std::map<std::string, std::unique_ptr<PlayableCreature>> playable_;
  std::map<std::string, std::unique_ptr<ContinentEnemyCreature>> continents_;
};

#pragma once

#include "battle/Fighter.h"
#include "model/creatures/ContinentEnemyCreature.h"
#include "model/creatures/EnemyRecord.h"
#include "model/creatures/PlayableCreature.h"

#include <cstdint>
#include <string>
#include <vector>

// Everything a fight is made from: the kind of fight (from the fight ticket), both fighters and the enemy's
// record. The engine copies the record, so the fight's marks on its logic never reach the roster.
struct BattleSetup {
  bool tutorial = false;
  bool pvp = false;
  bool friendly = false;
  std::string challenge; // "", "rankup" or "mod"
  bool showPrefight = false;

  PlayableCreature* playerCreature = nullptr; // the mod creature's base animal in a mod fight
  Fighter player;
  std::int32_t playerLife = 0; // the life the player starts with (a mod fight carries it over)
  std::int32_t skillSlots = 3;
  std::vector<int> modSkills; // the mod creature's chosen genes, positions in the base animal's gene table

  Fighter enemy;
  EnemyRecord enemyRecord; // none in PvP: then only `goesFirst` false matters

  // For the analytics label.
  int rank = 0;
  int stars = 0;
  int modWins = 0;
};

// The player's side from a creature whose stats are computed.
Fighter fighterOf(PlayableCreature& creature);

// A cup or challenge fight of `player` (its stats computed here) against `record`, carried and drawn by `enemy`,
// which takes the record's stats.
BattleSetup fightAgainst(PlayableCreature& player, ContinentEnemyCreature& enemy, const EnemyRecord& record);
// The tutorial fight against the roster row "tutorial": no player crits in it.
BattleSetup tutorialFight(PlayableCreature& player, ContinentEnemyCreature& enemy, const EnemyRecord& tutorial);
// A PvP fight of `player` (its stats computed here) against `opponent`, the object of the peer's kind that holds
// the peer's stats and level; `friendly` in a private room.
BattleSetup pvpFightAgainst(PlayableCreature& player, PlayableCreature& opponent, bool friendly);
// A mod challenge fight: the base animal takes the mod formula's stats (keeping its level), fights on six slots
// from `life`, the life carried over from the previous mod fight.
BattleSetup modFightAgainst(PlayableCreature& base, const std::vector<int>& modSkills, std::int32_t life,
                            ContinentEnemyCreature& enemy, const EnemyRecord& record);

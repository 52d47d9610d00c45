#pragma once

#include "battle/Fighter.h"
#include "creatures/EnemyRecord.h"
#include "creatures/PlayableCreature.h"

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

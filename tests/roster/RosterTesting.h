/*
 * Gives the roster tests one shared EnemyCreatures object and helpers that build fight ids and
 * fetch rows from it.
 */
#pragma once

#include "model/creatures/EnemyCreatures.h"

#include <stdexcept>
#include <string>
#include <vector>

// Built on the first call and kept until the program ends, so pointers to its rows stay usable
// across tests.
inline const EnemyCreatures& roster() {
  static const EnemyCreatures enemies;
  return enemies;
}

inline const char* const continents[] = {"europe", "africa", "asia", "samerica", "ocean", "namerica"};

inline std::string fightId(const std::string& continent, int cup, int fight) {
  return continent + std::to_string(cup) + "-" + std::to_string(fight);
}

// The 20 rows of a continent, cup by cup and fight by fight.
inline std::vector<const EnemyRecord*> continentRows(const std::string& continent) {
  std::vector<const EnemyRecord*> rows;
  for (int cup = 1; cup <= 4; ++cup)
    for (int fight = 1; fight <= 5; ++fight)
      rows.push_back(roster().returnCreatureById(fightId(continent, cup, fight)));
  return rows;
}

// Throws on an unknown id, so callers can use the reference without a null check.
inline const EnemyRecord& row(const std::string& id) {
  const EnemyRecord* record = roster().returnCreatureById(id);
  if (!record)
    throw std::runtime_error("no roster row " + id);
  return *record;
}

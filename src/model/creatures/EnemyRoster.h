#pragma once

#include "model/creatures/EnemyRecord.h"

#include <vector>

// One roster row. look holds the frames of leg1, arm1, tail, body, leg2, arm2, head, on_head,
// in_front_of_all and above_of_all. moves lists action ids separated by spaces; exact-turn entries read
// "turn N id" or "every N id" and health entries "P id", each list separated by ", " and in its own order.
struct RosterRow {
  const char* id;
  const char* creature;
  const char* name;
  int level;
  bool goesFirst;
  CreatureStats stats;
  int look[10];
  const char* moves;
  const char* exactTurnMoves;
  const char* healthRelatedMoves;
};

// Throws std::logic_error naming the row and the entry that does not parse.
EnemyRecord parseRosterRow(const RosterRow& row);

// The roster's 121 records in table order, parsed at the first call of the run.
const std::vector<EnemyRecord>& enemyRoster();

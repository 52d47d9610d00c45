#pragma once

#include "model/creatures/EnemyRecord.h"
#include "model/creatures/Reward.h"

#include <optional>
#include <string>
#include <utility>

// The fight the player chose, left for the battle scene by the map, the mod lab, the intro or the PvP link; the
// battle only reads it.
struct FightTicket {
  bool tutorial = false;
  bool pvp = false;
  bool friendly = false;
  std::string challenge;  // "rankup", "mod" or empty
  std::string tournament; // a cup id, a rank-ladder position or "mod"; empty for tutorial and PvP tickets
  // The roster's row for a cup fight, a generated copy for a challenge; none for tutorial and PvP tickets.
  std::optional<EnemyRecord> enemy;
  Reward reward;

  // A cup fight against the roster's row of the cup `tournament`, paying the cup table's reward.
  static FightTicket cupFight(std::string tournament, EnemyRecord enemy, Reward reward = {}) {
    FightTicket ticket;
    ticket.tournament = std::move(tournament);
    ticket.enemy = std::move(enemy);
    ticket.reward = reward;
    return ticket;
  }
  // The tutorial fight: no enemy, cup or challenge; a win pays 100 coins and the chest key.
  static FightTicket tutorialFight() {
    FightTicket ticket;
    ticket.tutorial = true;
    ticket.reward = {100, {0, 0, 0, 0}, true};
    return ticket;
  }
  // A rank fight at the ladder's `position` against an enemy generated for it.
  static FightTicket rankFight(std::string position, std::optional<EnemyRecord> enemy, Reward reward) {
    FightTicket ticket;
    ticket.challenge = "rankup";
    ticket.tournament = std::move(position);
    ticket.enemy = std::move(enemy);
    ticket.reward = reward;
    return ticket;
  }
};

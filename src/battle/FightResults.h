#pragma once

#include "battle/GameServiceFront.h"
#include "engine/core/Random.h"
#include "model/FightTicket.h"
#include "model/GameVars.h"
#include "model/ShopItem.h"
#include "model/creatures/CreatureEntry.h"
#include "model/creatures/PlayableCreature.h"
#include "model/creatures/WonEvent.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class BattleEngine;

// The player's state that a fight's result and its reward chests change, each part reached in place.
struct ResultsContext {
  GameVars& gameVars;
  WonEvent& lastWonObj;
  // The fighting creature; in a mod fight the mod creature's base animal.
  PlayableCreature& player;
  // The creature registry, in registry order, for free genes of the other creatures.
  std::vector<CreatureEntry>& creaturesList;
  // The item table keyed by item id.
  std::map<std::string, ShopItem>& items;
  GameServiceFront& services;
  engine::Random& random;
  // The full save.
  std::function<void()> writeSO;
};

// How a fight ended, as its result is booked.
struct FightEnd {
  bool win = false;
  std::int32_t playerLife = 0;
  std::int32_t enemyLife = 0;
  std::int32_t enemyMaxLife = 0;
  // In PvP the opponent's level.
  std::int32_t enemyLevel = 1;
};

FightEnd fightEndOf(const BattleEngine& engine, bool win);

// What the results screen shows of a booked result.
struct Booking {
  bool win = false;
  // A mod fight books no experience and shows no bar.
  bool expBar = false;
  std::int32_t level = 1;
  std::int32_t exp = 0;
  std::int32_t gained = 0;
  // The bar's share before, its share after the tween, and after a level-up the share of the next level
  // (not capped at 1).
  double barFrom = 0;
  double barTo = 0;
  bool levelUp = false;
  double secondPart = 0;
  // The row of coins and gems: the coin entry shows when the reward names coins, a gem entry when it paid.
  bool showCoins = false;
  int coins = 0;
  std::array<int, 4> gems = {0, 0, 0, 0};
  // The chests follow (GET REWARD) instead of coins and gems.
  bool key = false;
  // A cup fight of a cup completed before this fight: paid at half and with the completed cup's chests.
  bool wasCompleted = false;
  bool toMap = false;
  bool toLab = false;
  bool getReward = false;
  // Whether the buttons get their translated captions outside English; the TO LAB of a won mod fight
  // without the key keeps its art's label.
  bool captions = true;
};

// Where a button of the results leads.
struct Leaving {
  std::string scene;
  // The loading overlay and an interstitial before the next scene finishes its set-up.
  bool showLoading = true;
  bool interstitial = true;
};

// A fight's result booked into the player's record once, when the fight ends, whatever the results screen
// reaches before the battle is left: experience, coins and gems, cup progress, the rank ladder's stars, the
// mod track, PvP points and statistics, achievements, then one full save.
class FightResults {
public:
  // `savedStreak`: the win streak that the PvP entry charge set aside.
  FightResults(FightTicket ticket, ResultsContext context, int savedStreak = 0);

  // Experience needed to leave level L.
  static double need(std::int32_t level);
  // 1 + f of the enemy's level E against the player's P; never below 0.
  static double levelFactor(std::int32_t enemyLevel, std::int32_t playerLevel);
  static std::int32_t winExperience(const FightEnd& end, std::int32_t playerLevel);
  static std::int32_t lossExperience(const FightEnd& end, std::int32_t playerLevel);
  // The points a PvP result adds, on top of the entry charge's, against an opponent of level L.
  static int pvpPoints(bool win, std::int32_t opponentLevel, std::int32_t playerLevel);
  // Halves rounded up: 1 stays 1, 3 becomes 2, 53 becomes 27.
  static int halved(int amount) { return amount - amount / 2; }

  // Books the result and saves; any later call returns the first booking unchanged.
  const Booking& book(const FightEnd& end);
  bool booked() const { return booked_; }
  const Booking& booking() const { return booking_; }
  const FightTicket& ticket() const { return ticket_; }
  ResultsContext& context() { return context_; }
  // A cup fight: not the tutorial's, not PvP, not a challenge.
  bool cupFight() const;

  // "tolab" or "tomap".
  Leaving leaveBy(const std::string& button) const;

private:
  void payWin();
  void payLoss();
  void bookModWin(std::int32_t playerLife);
  void bookModLoss();
  void bookPvp(const FightEnd& end);
  void bookExperience();

  FightTicket ticket_;
  ResultsContext context_;
  int savedStreak_;
  bool booked_ = false;
  Booking booking_;
};

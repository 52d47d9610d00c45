/*
 * Settles an ended fight: book() works out experience, coins, gems and PvP points, writes them
 * into the player's record and returns a Booking that describes what was paid. The payment step
 * runs first, then the challenge or cup step, then PvP points and experience; mod fights return
 * before those last two. The steps share booking_, and later ones read what earlier ones put
 * there, so their order matters. Leaving the results is a separate question, answered by leaveBy()
 * from the ticket alone.
 */
#include "battle/FightResults.h"

#include "battle/BattleEngine.h"
#include "model/creatures/Int32.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace {

// The finals whose win unlocks a continent's achievement.
struct FinalAchievement {
  const char* fight;
  const char* achievement;
};

// clang-format off
const FinalAchievement finalAchievements[] = {
    {"europe4-5",   "win_europe"},
    {"africa4-5",   "win_africa"},
    {"asia4-5",     "win_asia"},
    {"samerica4-5", "win_samerica"},
    {"ocean4-5",    "win_ocean"},
    {"namerica4-5", "win_namerica"},
};
// clang-format on

} // namespace

// The enemy's life goes in twice: the engine's value is what was left at the end, the fighter's is
// the full life it started from.
FightEnd fightEndOf(const BattleEngine& engine, bool win) {
  const Fighter& enemy = engine.fighter(Side::enemy);
  return {win, engine.playerLife, engine.enemyLife, enemy.life, enemy.level};
}

FightResults::FightResults(FightTicket ticket, ResultsContext context, int savedStreak)
    : ticket_(std::move(ticket)), context_(std::move(context)), savedStreak_(savedStreak) {}

// Experience needed to finish a level: 100 at level 1, 2 * (50 + 100) = 300 at level 2, 600 at
// level 3.
double FightResults::need(std::int32_t level) {
  const double l = level;
  return l * ((l - 1) * 50 + 100);
}

// Scales experience by the level gap. Each level the enemy is above adds a sixth, so 3 above gives
// 1.5; each level below takes a tenth, so 4 below gives 0.6, and from 10 below the factor stays 0.
double FightResults::levelFactor(std::int32_t enemyLevel, std::int32_t playerLevel) {
  const double e = enemyLevel;
  const double p = playerLevel;
  double f = (e - p) / 6;
  if (f < 0)
    f = p - e < 10 ? -(p - e) / 10 : -1;
  return 1 + f;
}

std::int32_t FightResults::winExperience(const FightEnd& end, std::int32_t playerLevel) {
  const double life = std::min(static_cast<double>(end.enemyMaxLife), 1300.0);
  return toInt32(std::floor(life * levelFactor(end.enemyLevel, playerLevel)));
}

// Pays for the damage done. An enemy of 800 life with 200 left counts 600; from 1300 life up the
// remainder is scaled down to a 1300 life enemy, so 650 left of 2600 counts 1300 - 325 = 975. A
// full life of 0 takes the first branch and never reaches the division.
std::int32_t FightResults::lossExperience(const FightEnd& end, std::int32_t playerLevel) {
  const double factor = levelFactor(end.enemyLevel, playerLevel);
  const double max = end.enemyMaxLife;
  const double left = end.enemyLife;
  if (max < 1300)
    return toInt32(std::floor((max - left) * factor));
  return toInt32(std::floor((1300 - left / (max / 1300)) * factor));
}

// Points to add on top of the entry charge already taken, which is why a loss can be positive:
// losing to a higher level adds 20 against the 25 charged, a net loss of 5.
int FightResults::pvpPoints(bool win, std::int32_t opponentLevel, std::int32_t playerLevel) {
  // In 64 bits, so that no level a peer claims overflows the sum.
  const long long l = opponentLevel;
  const long long p = playerLevel;
  long long points = 0;
  if (win)
    points = l > p ? 50 + 20 * (l - p) : l + 2 >= p ? 80 - 10 * (l - p) : l + 5 >= p ? 40 : 30;
  else
    points = l > p ? 20 : l + 2 >= p ? 15 - 5 * (l - p) : l + 5 >= p ? -10 : -30;
  return toInt32(static_cast<double>(points));
}

bool FightResults::cupFight() const {
  return !ticket_.tutorial && !ticket_.pvp && ticket_.challenge.empty();
}

const Booking& FightResults::book(const FightEnd& end) {
  // A repeated call gets the first booking back and pays nothing again.
  if (booked_)
    return booking_;
  booked_ = true;
  PlayableCreature& player = context_.player;
  booking_.win = end.win;
  // Level and experience are noted as they were before the fight, since bookExperience changes the
  // player later.
  booking_.level = player.level;
  booking_.exp = player.exp;
  booking_.gained = winExperience(end, player.level);
  if (cupFight()) {
    // Looked up before the payment, because payWin and payLoss halve what an already completed
    // level gives.
    const WorldCup::TournamentRef cup = player.worldCup.getTournamentById(ticket_.tournament);
    if (CupLevel* const* level = std::get_if<CupLevel*>(&cup))
      booking_.wasCompleted = (*level)->completed;
  }
  if (end.win) {
    payWin();
    if (ticket_.challenge == "rankup") {
      context_.gameVars.challenges.rankup.stars += 1;
      context_.lastWonObj.challenge = "rankup_win";
    } else if (ticket_.challenge == "mod") {
      // Must follow payWin, whose key flag it reads. The return skips bookExperience, so a mod
      // fight adds nothing to the animal's experience and has to save the record itself.
      bookModWin(end.playerLife);
      return booking_;
    } else if (cupFight()) {
      player.worldCup.winTour(ticket_.tournament, context_.gameVars.tutorial, context_.lastWonObj);
    }
  } else {
    booking_.gained = lossExperience(end, player.level);
    payLoss();
    if (ticket_.challenge == "rankup") {
      context_.gameVars.challenges.rankup.stars -= 1;
      context_.lastWonObj.challenge = "rankup_lose";
    } else if (ticket_.challenge == "mod") {
      bookModLoss();
      return booking_;
    }
  }
  if (ticket_.pvp && !ticket_.friendly)
    bookPvp(end);
  bookExperience();
  return booking_;
}

void FightResults::payWin() {
  GameVars& vars = context_.gameVars;
  if (cupFight() && ticket_.enemy) {
    if (ticket_.enemy->id == "europe1-3")
      vars.tutorial.lab_new = -1;
    for (const FinalAchievement& row : finalAchievements)
      if (ticket_.enemy->id == row.fight)
        context_.services.getAchivement(row.achievement);
  }
  const Reward& reward = ticket_.reward;
  // A key stands in place of coins and gems; the achievements above are granted either way.
  if (reward.key) {
    booking_.key = true;
    booking_.getReward = true;
    return;
  }
  booking_.toMap = true;
  const int m = reward.money;
  const double quarter = static_cast<double>(m) / 4;
  // Three quarters are certain and up to a quarter is drawn: for 100 money and a draw of 0.5 this
  // is 100 - 25 + 12 = 87.
  int coins = m - static_cast<int>(std::floor(quarter)) +
              static_cast<int>(std::floor(context_.random.next() * static_cast<double>(m) / 4));
  std::array<int, 4> gems = reward.gems;
  if (booking_.wasCompleted) {
    coins = halved(coins);
    for (int& amount : gems)
      amount = halved(amount);
  }
  vars.money += coins;
  for (std::size_t k = 0; k < gems.size(); ++k)
    vars.gems[k] += gems[k];
  booking_.showCoins = m != 0;
  booking_.coins = coins;
  booking_.gems = gems;
}

void FightResults::payLoss() {
  booking_.toLab = true;
  const int m = ticket_.reward.money;
  // About half the reward plus a drawn part of up to a fifth: 100 money and a draw of 0.5 give 50
  // + 10 + 1 = 61.
  int coins = static_cast<int>(
      std::floor(static_cast<double>(m) / 2 + context_.random.next() * static_cast<double>(m) / 5 + 1));
  if (booking_.wasCompleted)
    coins = halved(coins);
  // Without this check the added 1 would pay a coin for a fight that carries no money.
  if (m > 0) {
    context_.gameVars.money += coins;
    booking_.showCoins = true;
    booking_.coins = coins;
  }
}

void FightResults::bookModWin(std::int32_t playerLife) {
  auto& mod = context_.gameVars.challenges.mod;
  if (!mod)
    mod.emplace();
  mod->wins += 1;
  mod->life = playerLife;
  // In winArr 0 is the open slot, 2 a won one and 1 a lost one. Winning slot 1 sets it to 2 and
  // opens slot 2; winning slot 4 opens nothing and raises canrise instead.
  int played = -1;
  for (std::size_t i = 0; i < mod->winArr.size(); ++i)
    if (mod->winArr[i] == 0) {
      mod->winArr[i] = 2;
      played = static_cast<int>(i);
    }
  // A track with no open slot has nothing to mark; opening the slot after the first would turn a won slot
  // back into an open one.
  if (played >= 0) {
    if (played < 4)
      mod->winArr[played + 1] = 0;
    else
      mod->canrise += 1;
  }
  mod->maxwins = std::max(mod->maxwins, mod->wins);
  context_.lastWonObj.challenge = "mod_win";
  // payWin has sent a win without a key to the map; a mod win goes to the lab instead. With a key
  // its choice stands.
  if (!booking_.key) {
    booking_.toLab = true;
    booking_.toMap = false;
    booking_.captions = false;
  }
  context_.writeSO();
}

void FightResults::bookModLoss() {
  auto& mod = context_.gameVars.challenges.mod;
  if (!mod)
    mod.emplace();
  context_.lastWonObj.challenge = "mod_lose";
  mod->life = 0;
  mod->dead = true;
  // Closes the open slot as lost, so no slot stays open after a defeat.
  for (int& slot : mod->winArr)
    if (slot == 0)
      slot = 1;
  context_.writeSO();
}

void FightResults::bookPvp(const FightEnd& end) {
  MultiplayerStats& stats = context_.gameVars.multiplayer;
  const int points = pvpPoints(end.win, end.enemyLevel, context_.player.level);
  stats.points = toInt32(static_cast<double>(stats.points) + points);
  if (end.win) {
    stats.loses -= 1;
    stats.wins += 1;
    // Continues from the streak handed to the constructor, not from the one in the record: 3 saved
    // becomes 4.
    stats.streak = savedStreak_ + 1;
    if (stats.wins == 1)
      context_.services.getAchivement("win_pvp1");
    if (stats.wins == 25)
      context_.services.getAchivement("win_pvp25");
  }
  // The entry charge took its 25 points before; no result leaves fewer than none.
  stats.points = std::max(stats.points, 0);
}

void FightResults::bookExperience() {
  PlayableCreature& player = context_.player;
  booking_.expBar = true;
  if (ticket_.pvp && ticket_.friendly)
    booking_.gained = 0;
  const std::int32_t p = player.level;
  const double exp = player.exp;
  const double gained = booking_.gained;
  // The bar is worked out from the old level and experience, so all of it must precede addExp. At
  // level 2 with 250 of 300, a gain of 100 fills the bar to 1 and leaves 50 / 600 for the second
  // part.
  booking_.barFrom = exp / need(p);
  if (exp + gained >= need(p)) {
    // Finishing level 9 is what reaches level 10.
    if (p == 9)
      context_.services.getAchivement("get_lvl10_" + player.creatureId);
    booking_.levelUp = true;
    booking_.barTo = 1;
    booking_.secondPart = (exp + gained - need(p)) / need(p + 1);
  } else {
    booking_.barTo = (exp + gained) / need(p);
  }
  player.addExp(booking_.gained);
  context_.writeSO();
}

// The map button wins over the kind of fight; any other button returns to the windows scene that
// fits the ticket.
Leaving FightResults::leaveBy(const std::string& button) const {
  if (button == "tomap")
    return {"MapScene"};
  if (ticket_.tutorial)
    return {"WindowsScene", false, false};
  return {ticket_.challenge == "mod" ? "WindowsModScene" : "WindowsScene"};
}

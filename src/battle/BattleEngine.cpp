/*
 * Runs a fight as a chain of delayed calls. After the prefight, nextMove checks the lives, ticks
 * the starting side's buffs one by one and opens the player's bar or makes the enemy's move. A tap
 * leads through beginAction to doAction, which works out a hit for either side; in PvP the peer's
 * hits come through replayAction. Lives, energy and the buff lists are shared by all these steps,
 * so the delays between them matter. So does the order of draws from random_, while cosmetic_ only
 * places particles.
 */
#include "battle/BattleEngine.h"

#include "battle/HitValues.h"
#include "model/FightTips.h"
#include "model/ItemActions.h"
#include "model/creatures/Int32.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The hits and ticks compare kinds as views, by length first, without a library call for each comparison.
using namespace std::string_view_literals;

namespace {

// Halves go up: -2.5 gives -2, which std::round would not.
double roundHalfUp(double x) {
  return std::floor(x + 0.5);
}

// The records the battle items lay, as an action's buffs are laid.
struct ItemRecord {
  const char* item;
  const char* bufftype;
  const char* type;
  // For curse the 0 is a placeholder that useShopItem replaces with a figure from the player's
  // attack.
  double power;
  // Counted down at the turn starts of the creature that carries the record; a turn lost to a stun
  // does not count, as nextMove then skips the ticks.
  int time;
  const char* eff;
};

// clang-format off
const ItemRecord itemRecords[] = {
    {"def_buff",   "buff",   "def",    0.6, 3, "efx_22_defense_cool"},
    {"curse",      "debuff", "damage", 0,   3, "efx_asid_06"},
    {"bers_buff",  "buff",   "bers",   0,   2, "efx_21_buff_berserk"},
    {"spike_buff", "buff",   "spike",  0.7, 4, "efx_14_reflect_cool"},
};
// clang-format on

// A blue word over a creature (stun, evaded, blocked), in 1.1 s.
FloatingText statusWord(std::string word, int size, double additionalY) {
  FloatingText text;
  text.customText = std::move(word);
  text.customDelay = 1.1;
  text.customColor = "blue";
  text.customSize = size;
  text.additionalY = additionalY;
  text.customBonusTime = 0.1;
  return text;
}

// Throws for an item without a row, so useShopItem asks for just the four that have one.
ActionBuff itemBuff(const std::string& item) {
  for (const ItemRecord& row : itemRecords)
    if (item == row.item)
      return {row.bufftype, row.type, row.power, row.time, {{row.eff, "enemy"}}};
  throw std::logic_error("no item record " + item);
}

// press() keeps the addresses of its keys until the tip is shown, so these strings must outlive
// the press.
const std::string refreshTitleKey = "refreshbtn";
const std::string refreshTextKey = "refreshbtn_txt";

// The names handed to the host and the view on every turn and hit, made once rather than as strings each call.
const std::string none;
const std::string moveSound = "move";
const std::string roarSound = "roar";
const std::string critSound = "crit";
const std::string stunSound = "stun";
const std::string refreshSound = "refresh";
const std::string yourTurnSound = "yourTurn";
const std::string yourTurn2Sound = "yourTurn2";
const std::string hitBurst = "hit";
const std::string critCenterBurst = "crit_center";
const std::string critLeftBurst = "crit_left";
const std::string critRightBurst = "crit_right";
const std::string spikeBurst = "hit_romb";
const std::string stunBurst = "hit_electric";
const std::string teethAnimation = "attack_teeth";
const std::vector<AnimationEffect> stunEffect = {{"efx_stun_12", "enemy"}};

// A tutorial tip: its text key, what it points at and its arrow's corner; made once, as a turn may show one.
struct TutorialTip {
  std::string key;
  std::string pointAt;
  std::string arrow;
};

const TutorialTip useButtonTip{"tut_firstBattle_useButton", "skill1", "bottom-left"};
const TutorialTip useRefreshTip{"tut_firstBattle_useRefresh", "refresh", "bottom-right"};
const TutorialTip lowLifeTip{"tut_lowHp_clickShop", "shop", "bottom-left"};
const TutorialTip canRefreshTip{"tut_youCanRefresh", "refresh", "bottom-right"};
const TutorialTip slotTip{"tut_slot_clickShop", "shop", "bottom-left"};

// The prefight's steps: each names the next and its delay.
struct PrefightStep {
  int step;
  int next;
  double after;
};

// clang-format off
const PrefightStep prefightSteps[] = {
    {1, 15, 1}, {15, 2, 1}, {2, 25, 1}, {25, 3, 1}, {3, 4, 1.7}, {4, 5, 0.4}, {5, 6, 0},
};
// clang-format on

} // namespace

// The values are given by position, so their order has to follow Fighter's fields.
Fighter fighterOf(PlayableCreature& creature) {
  return {&creature,     creature.crit,    creature.attack, creature.defence,
          creature.heal, creature.evasion, creature.life,   creature.level};
}

// The enemy's logic is moved into enemyLogic and the rest of the setup into setup_: read the moves
// from enemyLogic, not from setup_.enemyRecord.
BattleEngine::BattleEngine(BattleSetup setup, BattleContext context, engine::ClockScope& clock, BattleView& view,
                           BattleHost& host, engine::Random& random, engine::Random& cosmetic)
    : enemyLogic(std::move(setup.enemyRecord.logic)), setup_(std::move(setup)), context_(context),
      battleItems_(ItemActions::battleItemRows(context.items)), clock_(clock), view_(view), host_(host),
      random_(random), cosmetic_(cosmetic) {
  // The player may start hurt: the full life, up to which heals may go, is setup_.player.life.
  playerLife = setup_.playerLife;
  enemyLife = setup_.enemy.life;
  // The bar has six buttons, whatever a record claims.
  skillSlots = std::clamp(setup_.skillSlots, 1, 6);
  // Room for the ids a fight plays, so that finding them does not grow the lists one by one.
  for (std::vector<FoundAction>& found : foundActions_)
    found.reserve(16);
}

// Takes a callable rather than a text, so a view without texts costs no look-ups or strings. The
// callable may not run at all, so nothing the fight depends on belongs in it.
template <typename Make> void BattleEngine::text(Side target, Make make) {
  if (view_.showsTexts())
    view_.addTextOnCreature(target, make());
}

// Scatters the burst around the point: a spread of 100 moves it by whole steps from -50 to 49 on
// each axis. The draws come from cosmetic_, so particles can change without changing a fight's
// outcome.
void BattleEngine::burst(const std::string& id, double x, double y, int spread, double delay) {
  const double half = spread / 2.0;
  const double dx = std::floor(cosmetic_.next() * spread - half);
  const double dy = std::floor(cosmetic_.next() * spread - half);
  host_.addBurstParticle(id, x + dx, y + dy, delay);
}

// The full life in percent; 100.0 keeps the division from dropping the fraction, so 50 of 160
// gives 31.25.
double BattleEngine::lifeShare() const {
  return playerLife * 100.0 / setup_.player.life;
}

// ---- Set-up and first turn -------------------------------------------------------------------------------

void BattleEngine::setupUI() {
  ItemActions::setCooldowns(battleItems_, -1, true);
  energy = 0;
  borrowedEnergy = 0;
  bonusEnergy = 0;
  // Deals the first bar already here, which uses up draws from random_ before those of the first
  // turn.
  setupSkillsRandomly();
  playerBuffs.clear();
  enemyBuffs.clear();
  player_stunned = false;
  enemy_stunned = false;
  showedRefreshTutorial = false;
  // Other fights leave the start to the host, which is given startTheGame by name with the ad.
  if (setup_.pvp || setup_.tutorial) {
    startTheGame();
  } else {
    host_.showLoading(0);
    host_.doAds("showInterstitial", "startTheGame");
  }
}

void BattleEngine::startTheGame() {
  // A second call does nothing, so the music and the chain of turns are not started twice.
  if (gameStarted)
    return;
  gameStarted = true;
  host_.showLoading(1);
  host_.doAds("preloadInterstitial", "");
  if (setup_.showPrefight || setup_.pvp)
    playPrefight(1);
  else
    playPrefight(6, true);
}

// runGameMusic is handed on from step to step and read in step 6, where true starts the battle
// music at once and false after 3 s.
void BattleEngine::playPrefight(int step, bool runGameMusic) {
  if (step == 6) {
    prefightStep6(runGameMusic);
    return;
  }
  view_.playPrefight(step);
  if (step == 1)
    host_.playSound("prefight", true, 0);
  if (step == 15 || step == 25)
    host_.playSound("roar", false, 0.2);
  for (const PrefightStep& row : prefightSteps)
    if (row.step == step) {
      // A delay of 0 runs the next step within this call, so step 6 follows step 5 directly. From
      // step 1 to step 6 the rows add up to 6.1 s.
      if (row.after == 0)
        playPrefight(row.next, runGameMusic);
      else
        at(row.after, [this, next = row.next, runGameMusic] { playPrefight(next, runGameMusic); });
    }
}

void BattleEngine::prefightStep6(bool runGameMusic) {
  view_.playPrefight(6);
  // A result reached before this point was only noted in needToShowWinLoseScreen: 1 for a win, 2
  // for a loss, -1 for none. Now that the flag allows the screen, it is shown.
  canShowWinLoseScreen = true;
  if (needToShowWinLoseScreen != -1)
    showWinLoseScreen(needToShowWinLoseScreen == 1);
  if (setup_.pvp) {
    // nextMove adds one at each of the player's turns, so the first of them is number 2 here, as
    // it is when the enemy goes first. No turn is scheduled in PvP; the host starts the match.
    turnNumber = 1;
    at(1, [this] { host_.startAppWarpGame(); });
  } else {
    if (setup_.enemyRecord.goesFirst) {
      turnNumber = 1;
      at(2.5, [this] { nextMove(Side::enemy); });
    } else {
      at(2.5, [this] { nextMove(Side::player); });
    }
    // The 2.4 s fall just before the first nextMove at 2.5 s, so the spikes are in place when the
    // first turn begins.
    if (ItemActions::spendStimpackFight(context_.items))
      at(2.4, [this] { useShopItem("spike_buff"); });
  }
  host_.playSound("battle", true, runGameMusic ? 0 : 3);
}

// ---- Turn start ------------------------------------------------------------------------------------------

void BattleEngine::nextMove(Side who) {
  // The side whose turn starts is checked first, so when both lives are 0 it loses.
  if (who == Side::player) {
    if (playerLife == 0) {
      concede();
      return;
    }
    if (enemyLife == 0) {
      // In PvP a dead enemy brings no win here: the peer concedes on its own device, as concede()
      // does on this one.
      if (!setup_.pvp)
        showWinLoseScreen(true);
      return;
    }
  } else {
    if (enemyLife == 0) {
      if (!setup_.pvp)
        showWinLoseScreen(true);
      return;
    }
    if (playerLife == 0) {
      if (!setup_.pvp)
        showWinLoseScreen(false);
      return;
    }
  }
  // Called after the life checks, so for turns that do begin, including those then lost to a stun.
  if (onTurnStart)
    onTurnStart(who);

  view_.moveTurnLight(who);
  if (who == Side::player) {
    // Cooldowns and turnNumber move on before the stun check, so a lost turn counts for both.
    ItemActions::setCooldowns(battleItems_, -1, false);
    ++turnNumber;
    if (turnNumber % 4 == 0)
      host_.goGC();
  }

  // A reference, so that clearing it below clears the side's own flag: however many hits stunned
  // it, one turn is lost.
  bool& stunned = who == Side::player ? player_stunned : enemy_stunned;
  if (!stunned) {
    at(0.5, [this, who] { triggerBuffs(who); });
    return;
  }
  stunned = false;
  // In PvP the player's lost turn is reported to the peer and nothing is scheduled; in other
  // fights the turn passes to the other side after 1.5 s.
  if (who == Side::player && setup_.pvp)
    host_.sendStun();
  else if (!setup_.pvp)
    at(1.5, [this, who] { nextMove(opposite(who)); });
  text(who, [&] { return statusWord(host_.getText("stun"), 60, 0); });
  view_.playDamageAnim(who, 0.3);
  view_.addEffect(stunEffect, who, 0.5);
  if (who == Side::player)
    host_.playSound(stunSound, false, 0.5);
  burst(stunBurst, who == Side::player ? 200 : 600, 300, 100, 0.3);
}

// ---- Buff ticks ------------------------------------------------------------------------------------------

void BattleEngine::triggerBuffs(Side who) {
  // A copy: records laid while the chain runs are ticked at the next turn start.
  applyNext(who, buffs(who));
}

// Handles the first record and hands the shorter list to a delayed call, so the effects show one
// after another; the turn opens once the list is empty. The list is a copy but its records are
// shared, so each change to one also shows in the fight's own lists.
void BattleEngine::applyNext(Side who, BuffList arr) {
  if (arr.empty()) {
    newMove(who);
    return;
  }
  const std::shared_ptr<RunningBuff> record = arr.front();
  arr.erase(arr.begin());
  // Lowered before the checks below, so a record laid with time 3 is first handled with 2.
  --record->time;
  const Fighter& owner = fighter(who);
  std::int32_t& life = lifeOf(who);
  double next = 1.5;
  bool lethal = false;
  if (record->bufftype == "buff"sv && record->type == "heal"sv) {
    // Draw: the heal's variance.
    double heal = roundHalfUp(record->power * owner.heal);
    // A power of 0.5 with a heal of 100 gives 50; PvP adds a fixed 12 without a draw, other fights
    // add 0 to 12.
    heal += setup_.pvp ? std::floor(heal / 4) : std::floor(random_.next() * heal / 4);
    heal = std::min<double>(heal, owner.life - life);
    const std::int32_t before = life;
    life = toInt32(life + heal);
    // The bar call names the side opposite to the one whose life changed, and takes a heal as a
    // negative amount. The other callers in this class keep the same rule.
    view_.animateHpBar(opposite(who), -heal, false, before, life, 0.8);
    iconUpdate(record, 1);
    next = 2;
  } else if (record->bufftype == "debuff"sv && record->type == "damage"sv) {
    // Draw: the tick's variance.
    const double dmg =
        record->power + (setup_.pvp ? std::floor(record->power / 2) : std::floor(random_.next() * (record->power / 2)));
    // By now a power of 67 has become 67 + 33 = 100 in PvP, or 67 to 100 by the draw in other
    // fights.
    const std::int32_t before = life;
    // Life must stop at exactly 0, since nextMove and the lethal check below test for that value.
    life = std::max(0, toInt32(before - dmg));
    view_.animateHpBar(opposite(who), dmg, false, before, life, 0.8);
    view_.playDamageAnim(who, 0.3);
    iconUpdate(record, 1);
    next = 2;
    lethal = life == 0;
  } else {
    iconUpdate(record, 0.75);
  }
  // A run-out buff other than a heal shows no effect and holds up the turn for just 0.5 s.
  if (record->bufftype == "buff"sv && record->type != "heal"sv && record->time < 0)
    next = 0.5;
  else
    view_.addEffect(record->animation_effects, who, 0);
  // A creature killed by a tick does not act: the chain stops before newMove, and its remaining
  // records are not ticked.
  if (lethal) {
    endTurnChain(who);
    return;
  }
  at(next, [this, who, arr = std::move(arr)]() mutable { applyNext(who, std::move(arr)); });
}

void BattleEngine::concede() {
  // The peer's win form goes out before the lose screen ends the match, so it can still be delivered.
  if (setup_.pvp)
    host_.sendWin();
  showWinLoseScreen(false);
}

void BattleEngine::endTurnChain(Side owner) {
  if (owner == Side::player) {
    at(1.9, [this] { concede(); });
  } else if (!setup_.pvp) {
    // A PvP peer brought to 0 by its own debuffs concedes on its own device.
    at(1.9, [this] { showWinLoseScreen(true); });
  }
}

// Refreshes a record's icon and has the sweep follow it. The callable shares ownership of the
// record, so the record lives until its icon is done even if a sweep has taken it off its list
// meanwhile.
void BattleEngine::iconUpdate(const std::shared_ptr<RunningBuff>& record, double delay) {
  auto update = [this, record] {
    view_.setupBuffButton(*record);
    // The sweep runs a second after the icon update, so an expired buff still counts until then.
    at(1, [this] { removeBuffButtonsWithZeroTime(); });
  };
  // A delay of 0 updates the icon within this call, though the sweep still comes a second later.
  if (delay == 0)
    update();
  else
    at(delay, update);
}

// Sweeps both sides whichever record asked for it. The ids are gathered while erasing, so the view
// drops the buttons of just those records.
void BattleEngine::removeBuffButtonsWithZeroTime() {
  std::vector<int> removed;
  for (BuffList* list : {&playerBuffs, &enemyBuffs})
    std::erase_if(*list, [&](const std::shared_ptr<RunningBuff>& record) {
      if (!record->expired())
        return false;
      removed.push_back(record->id);
      return true;
    });
  view_.removeBuffButtons(removed);
}

// ---- Opening a turn --------------------------------------------------------------------------------------

void BattleEngine::newMove(Side who) {
  if (who == Side::enemy) {
    // Both calls are laid now, so the player's turn comes 1.5 s after the enemy's move even when
    // enemyMove finds nothing to do. In PvP the peer makes the move, and nothing is scheduled.
    if (!setup_.pvp) {
      at(0.5, [this] { enemyMove(); });
      at(2, [this] { nextMove(Side::player); });
    }
    return;
  }
  if (setup_.pvp && !showingWinLoseScreen) {
    host_.enableTimer(true);
    if (turnNumber % 2 == 0) {
      try {
        host_.resync();
      } catch (const std::exception&) {
        // A failed sync only leaves the lives to the next one.
      }
    }
  }
  // Also ends the free refresh of random_skills, which therefore lasts for the turn it was used
  // in.
  refreshCost = 3;
  view_.showRefreshCost(refreshCost, false);
  setupButtons(3);
  text(who, [&] {
    return FloatingText{.customText = host_.getText("your_turn"),
                        .customDelay = 0.1,
                        .customColor = "green",
                        .customSize = 50,
                        .customPosition = "centerTop",
                        .customAnimation = "income",
                        .customBonusTime = 2.5};
  });
  host_.playSound(yourTurnSound, false, 0);
  if (!setup_.pvp)
    showTutorialTips();
}

void BattleEngine::showTutorialTips() {
  const auto tip = [this](const TutorialTip& shown) {
    host_.showTutorialTip(true, shown.key, shown.pointAt, shown.arrow);
  };
  // The tutorial shows its two fixed tips and does not ask FightTips.
  if (setup_.tutorial) {
    if (turnNumber == 1)
      tip(useButtonTip);
    else if (turnNumber == 2)
      tip(useRefreshTip);
    return;
  }
  switch (
      FightTips::next(context_.gameVars, context_.items, {lifeShare(), energy, turnNumber, showedRefreshTutorial})) {
  case FightTips::Tip::shop:
    tip(lowLifeTip);
    break;
  case FightTips::Tip::refresh:
    tip(canRefreshTip);
    // Handed to FightTips::next on later turns; setupUI clears it for a new fight.
    showedRefreshTutorial = true;
    break;
  case FightTips::Tip::slot:
    tip(slotTip);
    break;
  case FightTips::Tip::none:
    break;
  }
}

void BattleEngine::setupButtons(int addEnergy) {
  energy += addEnergy + bonusEnergy;
  bonusEnergy = 0;
  // The cap applies after the bonus: energy 8 with 3 added and 1 bonus makes 12, kept at 10, and
  // the view is told 7 as the figure to start from.
  energy = std::min(energy, 10);
  view_.setupButtons(energy - addEnergy);
  // Presses are ignored until 0.1 s per slot have passed, 0.6 s for a bar of six.
  at(0.1 * skillSlots, [this] { handlersAttached_ = true; });
}

void BattleEngine::removeLisners() {
  handlersAttached_ = false;
}

// ---- Input -----------------------------------------------------------------------------------------------

void BattleEngine::press(int price, const std::string& titleKey, const std::string& textKey) {
  // Old tips and price marks go first, then the price is marked if it can be paid. Nothing is
  // spent on a press; that waits for the release.
  host_.showTutorialTip(false, none, none, none);
  view_.selectEnergyBtns(false, 0);
  host_.showTip(false, none, none, true);
  if (price <= energy)
    view_.selectEnergyBtns(true, price);
  // Drops the timer of an earlier press, so at most one tip is waiting.
  clock_.juggler().removeByID(delayedButtonTipCall);
  tipShown_ = false;
  // The keys lie in the skill tables or are constants; the texts are needed only if the press is held.
  tipTitleKey_ = &titleKey;
  tipTextKey_ = &textKey;
  // The id is kept because a release within the half second must cancel the tip. The callable
  // holds just this and reads the keys from the members when it runs.
  delayedButtonTipCall = clock_.delayCall(
      [this] {
        tipShown_ = true;
        host_.showTip(true, host_.getText(*tipTitleKey_), host_.getText(*tipTextKey_), true);
      },
      0.5);
}

// True for a tap: let go on the same object before the tip came up. A longer press asked for the
// tip, so its release hides the tip and does nothing else.
bool BattleEngine::releaseActs(bool onSameObject) {
  clock_.juggler().removeByID(delayedButtonTipCall);
  delayedButtonTipCall = 0;
  if (!onSameObject || tipShown_) {
    host_.showTip(false, none, none, true);
    return false;
  }
  host_.showTip(false, none, none, false);
  return true;
}

void BattleEngine::pressSkill(int slot) {
  // Each deal resizes skillsArr to skillSlots, so this check also guards the index below.
  if (!handlersAttached_ || slot < 0 || slot >= skillSlots)
    return;
  const SkillActive& active = skillsArr[slot].active();
  press(active.move_cost, active.name, active.txt);
}

void BattleEngine::releaseSkill(int slot, bool onSameObject) {
  if (!handlersAttached_ || slot < 0 || slot >= skillSlots)
    return;
  // releaseActs has to run first, even for a skill too dear to use, because it cancels the waiting
  // tip. releaseRefresh keeps the same order.
  if (releaseActs(onSameObject) && cost(slot) <= energy)
    beginAction(slot);
}

void BattleEngine::pressRefresh() {
  if (handlersAttached_)
    press(refreshCost, refreshTitleKey, refreshTextKey);
}

void BattleEngine::releaseRefresh(bool onSameObject) {
  if (!handlersAttached_ || !releaseActs(onSameObject) || refreshCost > energy)
    return;
  host_.playSound(refreshSound, false, 0);
  energy -= refreshCost;
  // Closes the bar while it is dealt anew; setupButtons arms it again after its delay.
  removeLisners();
  setupSkillsRandomly();
  if (energy == 0) {
    // The loan: slot 0 always costs 1, so it buys one action.
    borrowedEnergy = 1;
    energy = 1;
  }
  setupButtons();
}

void BattleEngine::onShopButtonTriggered() {
  if (!handlersAttached_)
    return;
  host_.playSound("click", false, 0);
  // When both offers are due, the first-shop one wins.
  if (FightTips::firstShopDue(context_.gameVars, lifeShare()))
    host_.showShop("battle", "heal", "firstShop");
  else if (FightTips::slotDue(context_.gameVars, context_.items, turnNumber))
    host_.showShop("lab", "slot", "slot");
  else
    host_.showShop("battle", "", "");
}

// ---- The player's action ---------------------------------------------------------------------------------

ActionType* BattleEngine::findAction(Side side, const std::string& id) {
  // Searches by the address of the id string, which is quick, and then compares the text in case
  // that string now holds another id. Misses are not kept. The stored pointers hold as long as the
  // creature's actions stay where they are.
  std::vector<FoundAction>& found = foundActions_[side == Side::player ? 0 : 1];
  for (const FoundAction& known : found)
    if (known.id == &id && known.action->id == id)
      return known.action;
  ActionType* action = fighter(side).creature->returnActionById(id);
  if (action)
    found.push_back({&id, action});
  return action;
}

ActionType* BattleEngine::actionOfSlot(int slot) {
  ActionType* action = findAction(Side::player, skillsArr[slot].action_type());
  if (!action)
    throw std::logic_error("no action " + skillsArr[slot].action_type());
  return action;
}

void BattleEngine::beginAction(int whatBtn) {
  const int c = cost(whatBtn);
  // Looked up before anything is changed: a skill without an action throws while energy and bar
  // are still untouched.
  ActionType* action = actionOfSlot(whatBtn);
  removeLisners();
  view_.switchOffEnergyButtons(energy - c, 0.3);
  energy -= c;
  // Pays back the loan of releaseRefresh: with energy 1 and cost 1 the action leaves 0 and the
  // loan -1, so the next turn opens with 2 instead of 3.
  if (borrowedEnergy) {
    energy -= borrowedEnergy;
    borrowedEnergy = 0;
  }
  view_.hideAllUi(1);
  // Drawn for every action, read in PvP only: crits, then evasions, then the others. Written over the last
  // action's lists, which keep their room.
  ActionRandoms& randoms = action->randoms ? *action->randoms : action->randoms.emplace();
  for (std::vector<double>* list : {&randoms.crit, &randoms.evasion, &randoms.other}) {
    // Six is also the cap on hitNumber, so hit k finds its draw in each list. That makes 18 draws
    // an action, however many hits it has.
    list->resize(6);
    for (double& draw : *list)
      draw = random_.next();
  }
  // Small enough for a delayed call to hold it without an allocation.
  const auto hit = [this, action](int k) {
    const HitRandoms r{action->randoms->crit[k], action->randoms->evasion[k], action->randoms->other[k]};
    // The first hit alone plays the animation; the later ones still do their full work.
    doAction(Side::player, 0, action, k == 0, &r);
  };
  at(1.5, [hit] { hit(0); });
  announceAction(Side::player, *action);
  host_.playSound(yourTurn2Sound, false, 0.3);
  double a = 0;
  if (action->hitNumber) {
    const int h = std::clamp(*action->hitNumber, 1, 6);
    for (int k = 1; k < h; ++k)
      at(1.5 + 0.35 * k, [hit, k] { hit(k); });
    // With three hits they fall at 1.5, 1.85 and 2.2 s; a is then 1.05, the used slot is dealt
    // anew at 3.05 s and the turn passes at 4.05 s.
    a = 0.35 * h;
  }
  // The used slot alone gets a new skill, after the last hit; the others stay for the next turn.
  at(2 + a, [this, whatBtn] { setupSkillsRandomly(whatBtn); });
  if (!setup_.pvp) {
    at(3 + a, [this] { nextMove(Side::enemy); });
  } else {
    host_.enableTimer(false);
    // Goes out with the numbers drawn above, from which the peer's replayAction works out the same
    // rolls.
    at(3 + a, [this, action] { host_.sendAction(*action); });
  }
}

void BattleEngine::announceAction(Side side, const ActionType& action) {
  text(side, [&] {
    return FloatingText{.customText = host_.getText(action.type),
                        .customDelay = 0.4,
                        .customColor = "blue",
                        .customSize = 50,
                        .customPosition = side == Side::player ? "playerBottom" : "enemyBottom",
                        .customAnimation = "toleft",
                        .customBonusTime = 1.4};
  });
  host_.playSound(moveSound, false, 0);
}

// Plays the peer's action on this device from the numbers sent with it, drawing none for the hits.
// The delayed hits share ownership of the record, so it lives until the last one. No next turn is
// scheduled here.
void BattleEngine::replayAction(std::shared_ptr<ActionType> action) {
  announceAction(Side::enemy, *action);
  // The received record is checked to carry a draw for every hit it makes.
  const auto hit = [this, action](int k) {
    const HitRandoms r{action->randoms->crit[k], action->randoms->evasion[k], action->randoms->other[k]};
    doAction(Side::enemy, 0, action.get(), k == 0, &r);
  };
  // The first hit falls at once, without the 1.5 s beginAction waits; the rest keep its 0.35 s
  // spacing.
  hit(0);
  if (action->hitNumber)
    for (int k = 1; k < std::clamp(*action->hitNumber, 1, 6); ++k)
      at(0.35 * k, [hit, k] { hit(k); });
}

// ---- One hit ---------------------------------------------------------------------------------------------

void BattleEngine::addBuff(Side owner, const ActionBuff& buff) {
  // Makes a new record each time, even when the same kind is already running, with an id of its
  // own by which the view later finds the button to remove.
  auto record = std::make_shared<RunningBuff>(
      RunningBuff{nextBuffId_++, buff.bufftype, buff.type, buff.power, buff.time, buff.animation_effects});
  buffs(owner).push_back(record);
  view_.addBuffButton(owner, *record);
}

void BattleEngine::healEffect(Side who, const ActionEffect& effect, double amount) {
  const Side target = opposite(who);
  const Fighter& doer = fighter(who);
  std::int32_t& life = lifeOf(who);
  // A heal never goes past full life: at 95 of 100 a heal of 20 gives 5, and the bar shows 5 too.
  amount = std::min<double>(amount, doer.life - life);
  const std::int32_t before = life;
  life = toInt32(life + amount);
  view_.addEffect(effect.animation_effects, target, 0);
  view_.animateHpBar(target, -amount, false, before, life, 0.8);
}

// Draws outside PvP, in order: one per heal effect, the evasion roll, the crit roll, then (when the hit does
// damage) the variance.
void BattleEngine::doAction(Side who, int whatBtn, ActionType* action_type, bool playAnimation,
                            const HitRandoms* randoms) {
  const bool pvp = setup_.pvp;
  // Without them this device would have to draw its own numbers and the two lives would drift
  // apart.
  if (pvp && !randoms)
    throw std::invalid_argument("a PvP hit needs its pre-drawn numbers");
  // whatBtn counts only when no action is given; then the player's slot names it.
  ActionType& action = action_type ? *action_type : *actionOfSlot(whatBtn);
  if (beforeHit)
    beforeHit(who, action, playAnimation);
  const Side target = opposite(who);
  const Fighter& doer = fighter(who);
  const Fighter& aim = fighter(target);

  // Laid before hitValues is read below, so an action's own buffs already shape this hit. As
  // doAction runs once per hit, an action of three hits lays its buffs and applies its effects
  // three times.
  for (const ActionBuff& buff : action.buffs)
    addBuff(buff.bufftype == "buff"sv ? who : target, buff);

  for (const ActionEffect& effect : action.effects) {
    if (effect.type == "heal"sv) {
      double amount = roundHalfUp(effect.power * doer.heal);
      // A heal of 100 with other at 0.5 becomes 100 + 25 + 25 = 150 in PvP; in other fights it
      // comes to 100 to 124.
      amount += pvp ? std::floor(randoms->other * amount / 2 + amount / 4) : std::floor(random_.next() * (amount / 4));
      healEffect(who, effect, amount);
    } else if (effect.type == "healpercentage"sv) {
      // Here the power is a share of the doer's full life: 0.2 of 150 gives 30 before the
      // variance.
      double amount = roundHalfUp(doer.life * effect.power);
      amount += pvp ? std::floor(randoms->other * amount / 4) : std::floor(random_.next() * (amount / 4));
      healEffect(who, effect, amount);
    } else if (effect.type == "stun"sv) {
      (target == Side::player ? player_stunned : enemy_stunned) = true;
      // The stun itself is just a flag, which nextMove uses up at the target's next turn start.
      view_.addEffect(effect.animation_effects, target, 0);
    }
  }

  if (playAnimation)
    view_.playAnimation(who, action.animation, false, false);

  const HitValues values = hitValues(doer, buffs(who), aim, buffs(target));

  // beginAction announces the player's action and replayAction a peer's, so the computer's is the
  // one left to announce here.
  if (!pvp && who == Side::enemy) {
    text(Side::enemy, [&] {
      return FloatingText{.customText = host_.getText(action.type),
                          .customColor = "blue",
                          .customSize = 50,
                          .customPosition = "enemyBottom",
                          .customAnimation = "toright",
                          .customBonusTime = 0.6};
    });
    host_.playSound(moveSound, false, 0);
  }

  // Defence multiplies the damage, so a smaller figure protects better. Rounding comes before
  // damageFactor: 1.2 * 50 * 0.9 gives 54, and a factor of 1.25 makes it 67.5, so dmg may carry a
  // fraction.
  double dmg = roundHalfUp(action.damage * values.attack * aim.defence) * values.damageFactor;
  // Both rolls are taken even for an action without damage, so such an action uses up as many
  // draws whatever the rolls would have decided.
  const double evasionRoll = pvp ? randoms->evasion : random_.next();
  const double critRoll = pvp ? randoms->crit : random_.next();
  bool isCrit = false;
  const double targetX = target == Side::enemy ? 600 : 200;
  if (dmg > 0) {
    if (playAnimation)
      host_.playSound(roarSound, false, 0.5);
    if (evasionRoll <= values.evasion) {
      // Evading takes off five sixths, not all: of 120 the text shows 100 and 20 goes on, and can
      // still become a crit.
      const double shown = std::floor(dmg * 5 / 6);
      dmg = std::floor(dmg / 6);
      text(target, [&] {
        return statusWord(host_.getText("evaded") + " " + std::to_string(static_cast<int>(shown)), 30, -70);
      });
    } else if (values.block > 0) {
      // This figure goes into the text alone; dmg is not changed here.
      const double blocked = roundHalfUp(action.damage * values.attack * aim.defence * values.block);
      text(target, [&] {
        return statusWord(host_.getText("blocked") + " " + std::to_string(static_cast<int>(blocked)), 30, -70);
      });
    }
    // With 60 damage and other at 0.5, PvP adds floor(20 + 30) = 50 and makes 110; other fights
    // make it 60 to 74.
    dmg += pvp ? std::floor(randoms->other * (dmg * 2 / 3) + dmg / 2) : std::floor(random_.next() * (dmg / 4));
    if (critRoll <= values.crit) {
      isCrit = true;
      // A PvP crit uses the same number again: 110 with other at 0.5 is doubled to 220, and the
      // factor runs from 1.5 towards 2.5. Elsewhere a crit doubles the damage.
      dmg = pvp ? std::floor(dmg + dmg * (0.5 + randoms->other)) : std::floor(2 * dmg);
      // One point waits at a time, so several crits in one action still bring a single extra
      // energy. setupButtons pays it out on the next turn.
      if (who == Side::player && bonusEnergy == 0) {
        bonusEnergy = 1;
        text(Side::player, [] {
          FloatingText bonus = statusWord("+1\nbonus mana", 30, 85);
          bonus.customPosition = "centerBottom";
          bonus.customBonusTime = 0.5;
          return bonus;
        });
      }
      // About one crit in three bursts in the middle; this draw is cosmetic and leaves the fight's
      // stream alone.
      const bool center = cosmetic_.next() > 0.66;
      const double sideX = who == Side::player ? 650 : 150;
      burst(center ? critCenterBurst : (who == Side::player ? critRightBurst : critLeftBurst), center ? targetX : sideX,
            270, 50, 0.7);
      host_.playSound(critSound, false, 0.7);
    } else if (action.particle_effects.empty()) {
      burst(hitBurst, targetX, 300, 100, 0.7);
    }
    if (values.spike > 0) {
      // Taken from the final dmg, after evasion, variance and crit: at 0.5 a hit of 101 costs the
      // doer 50. This can bring the doer to 0 in the same hit that kills the target.
      const double spike = std::floor(dmg * values.spike);
      std::int32_t& doerLife = lifeOf(who);
      const std::int32_t before = doerLife;
      doerLife = std::max(0, toInt32(before - spike));
      view_.animateHpBar(target, spike, false, before, doerLife, 1.4);
      view_.playDamageAnim(who, 1);
      burst(spikeBurst, who == Side::player ? 200 : 600, 300, 100, 1.2);
    }
    std::int32_t& targetLife = lifeOf(target);
    const std::int32_t before = targetLife;
    // A fraction costs the next whole point: 100 - 6.3 leaves 93.
    targetLife = std::max(0, toInt32(before - dmg));
    view_.animateHpBar(who, dmg, isCrit, before, targetLife, 0.8);
    view_.playDamageAnim(target, 0.3);
    if (action.animation == teethAnimation)
      view_.playAnimation(who, teethAnimation, playAnimation, true);
  }
  // A crit has shown its own burst above, so the action's particles are left out.
  if (!action.particle_effects.empty() && !isCrit) {
    // Actions without damage, such as heals, show their particles on the doer.
    const Side at = action.damage > 0 ? target : who;
    for (const std::string& id : action.particle_effects)
      burst(id, at == Side::enemy ? 600 : 200, 300, 100, 0.7);
  }
  view_.bringToFront(who);
  if (playAnimation)
    view_.addEffect(action.animation_effects, target, 0.5);
}

// ---- The enemy's move ------------------------------------------------------------------------------------

// Draws, in order: the pick from `moves`; for "opponent", one per non-attack active gene row, then the pick
// from the pool; then the hit's own.
void BattleEngine::enemyMove() {
  // Picks a move at random and then lets stricter rules replace it: a turn divisor, an exact turn,
  // then a health threshold. Each later match overwrites id, so the last one wins. With no moves
  // at all it returns before drawing.
  const std::vector<std::string>& moves = enemyLogic.moves;
  if (moves.empty())
    return;
  const std::string* id = &moves[static_cast<std::size_t>(random_.next() * moves.size())];
  if (*id == "opponent"sv) {
    PlayableCreature& player = *setup_.playerCreature;
    // Holds addresses of the player's own id strings rather than copies, which lets findAction
    // recognise them by address next time.
    std::vector<const std::string*> pool;
    std::vector<const std::string*> attacks;
    for (const Gene& gene : player.skills) {
      if (gene.action_type == "passive"sv)
        continue;
      if (gene.type == "attack"sv) {
        pool.push_back(&gene.action_type);
        attacks.push_back(&gene.action_type);
      } else if (random_.next() > 0.78) {
        pool.push_back(&gene.action_type);
      }
    }
    // Attacks go in a second time, while other active genes got in with a chance of about 0.22.
    // Two attacks and one advanced skill thus make at least five entries, four of them attacks.
    pool.insert(pool.end(), attacks.begin(), attacks.end());
    for (const Skill& skill : player.advancedSkills)
      pool.push_back(&skill.action_type);
    id = pool[static_cast<std::size_t>(random_.next() * pool.size())];
  }
  // Turn 6 meets the divisors 2, 3 and 6; of several matching rows the last counts.
  for (const ExactTurnMove& move : enemyLogic.exactTurnMoves)
    if (move.divisibleBy && *move.divisibleBy != 0 && turnNumber % *move.divisibleBy == 0)
      id = &move.action;
  // A second pass, so that an exact turn beats a divisor wherever the rows stand.
  for (const ExactTurnMove& move : enemyLogic.exactTurnMoves)
    if (move.turn && *move.turn != 0 && *move.turn == turnNumber)
      id = &move.action;
  const double share = enemyLife * 100.0 / setup_.enemyRecord.stats.life;
  // Each such move acts at most once a fight. At a share of 20, rows for 50 and 30 are both marked
  // as used and the later one is played.
  for (HealthRelatedMove& move : enemyLogic.healthRelatedMoves)
    if (!move.activated && move.percent >= share) {
      move.activated = true;
      id = &move.action;
    }
  ActionType* action = findAction(Side::enemy, *id);
  if (!action)
    throw std::logic_error("no enemy action " + *id);
  doAction(Side::enemy, 0, action);
}

// ---- The skill bar ---------------------------------------------------------------------------------------

// Draws, in order: in a mod fight one per active gene row of the base animal; then one per dealt slot.
void BattleEngine::setupSkillsRandomly(int no) {
  PlayableCreature& player = *setup_.playerCreature;
  std::vector<DealtSkill>& pool = dealPool_;
  // A mod fight fills the pool anew for each deal, as its draws decide which genes get in; the
  // other fights fill it once and keep it.
  if (setup_.challenge == "mod") {
    pool.clear();
    for (const Skill& skill : player.advancedSkills)
      pool.push_back({&skill, nullptr});
    for (const Skill& skill : player.basicSkills)
      pool.push_back({&skill, nullptr});
    for (const Gene& gene : player.skills)
      if (gene.action_type != "passive"sv && random_.next() > 0.77)
        pool.push_back({nullptr, &gene});
    for (int index : setup_.modSkills) {
      if (index < 0 || index >= static_cast<int>(player.skills.size()))
        continue;
      // Four entries make a chosen gene four times as likely as a single one, on top of the entry
      // the draw above may have given it. Indexes outside the gene list are passed over.
      const Gene& gene = player.skills[index];
      if (gene.action_type != "passive"sv)
        for (int copy = 0; copy < 4; ++copy)
          pool.push_back({nullptr, &gene});
    }
  } else if (pool.empty()) {
    // The same every deal: the genes and skills stay as they are while the fight runs.
    const std::vector<Gene*> genes = player.returnEnabledActiveSkills();
    pool.reserve(genes.size() + player.advancedSkills.size() + player.basicSkills.size());
    for (const Gene* gene : genes)
      pool.push_back({nullptr, gene});
    for (const Skill& skill : player.advancedSkills)
      pool.push_back({&skill, nullptr});
    for (const Skill& skill : player.basicSkills)
      pool.push_back({&skill, nullptr});
  }
  const auto deal = [&](int slot) {
    // Slot 0 takes basic skills alone; the loan in releaseRefresh counts on this slot costing 1.
    if (slot == 0)
      skillsArr[0] = {&player.basicSkills[static_cast<std::size_t>(random_.next() * player.basicSkills.size())],
                      nullptr};
    else
      skillsArr[slot] = pool[static_cast<std::size_t>(random_.next() * pool.size())];
    view_.setSkillIcon(slot, skillsArr[slot].active().icon);
  };
  // Keeps the skills already dealt, which matters when just one slot is replaced.
  skillsArr.resize(skillSlots);
  // A negative no deals the whole bar from slot 0 upwards, one draw a slot; a slot number past the
  // bar deals nothing.
  if (no < 0) {
    for (int slot = 0; slot < skillSlots; ++slot)
      deal(slot);
  } else if (no < skillSlots) {
    deal(no);
  }
}

// ---- Items -----------------------------------------------------------------------------------------------

void BattleEngine::useShopItem(const std::string& whatItem) {
  if (whatItem == "def_buff" || whatItem == "bers_buff" || whatItem == "spike_buff") {
    const ActionBuff record = itemBuff(whatItem);
    addBuff(Side::player, record);
    if (whatItem != "spike_buff")
      view_.addEffect(record.animation_effects, Side::player, 0);
  } else if (whatItem == "curse") {
    ActionBuff record = itemBuff(whatItem);
    // An attack of 80 gives 60 a tick. An attack of 130 gives 97, which is above 90, so the figure
    // is drawn anew from 90 to 99. applyNext adds its own variance to it.
    record.power = std::floor(setup_.player.attack * 0.75);
    if (record.power > 90)
      record.power = std::floor(random_.next() * 10 + 90);
    addBuff(Side::enemy, record);
    view_.addEffect({{"efx_debuff_asid_11", "enemy"}}, Side::enemy, 0);
    burst("poison", 600, 300, 100, 0);
    host_.playSound("poisondebuff", false, 0);
  } else if (whatItem == "heal") {
    // A fifth of the full life and up to a quarter of that on top: with 200 the heal is 40 to 49,
    // cut to what is missing.
    double amount = roundHalfUp(setup_.player.life / 5.0);
    amount += std::floor(random_.next() * amount / 4);
    amount = std::min<double>(amount, setup_.player.life - playerLife);
    const std::int32_t before = playerLife;
    playerLife = toInt32(playerLife + amount);
    view_.addEffect({{"efx_25_buff_heal_light", "enemy"}}, Side::player, 0);
    view_.animateHpBar(Side::enemy, -amount, false, before, playerLife, 0);
    burst("magic_burst", 200, 300, 100, 0);
  } else if (whatItem == "cure") {
    for (const auto& record : playerBuffs)
      if (record->bufftype == "debuff"sv) {
        // Marks the record as run out instead of erasing it. iconUpdate's sweep erases from this
        // very list, so it must not run inside the loop; it comes a second later and takes record
        // and button together.
        record->time = -1;
        iconUpdate(record, 0);
      }
    view_.addEffect({{"efx_arrows_up_07", "enemy"}}, Side::player, 0);
    burst("magic_burst", 200, 300, 100, 0);
    burst("hit_inside", 200, 300, 100, 0);
  } else if (whatItem == "slot") {
    // Capped at the bar's six buttons; a mod fight already uses all six and keeps them.
    const int own = setup_.playerCreature->skillSlots;
    skillSlots = std::clamp(setup_.challenge == "mod" ? std::max(skillSlots, own) : own, 1, 6);
    // The whole bar is dealt anew, not just the added slot, and stays closed until setupButtons
    // arms it.
    removeLisners();
    setupSkillsRandomly();
    setupButtons();
  } else if (whatItem == "random_skills") {
    refreshCost = 0;
    view_.showRefreshCost(0, true);
  }
}

// ---- The fight's end -------------------------------------------------------------------------------------

std::string BattleEngine::label() const {
  if (setup_.tutorial)
    return "Tutorial";
  if (setup_.pvp)
    return setup_.friendly ? "Friendly_Pvp" : "Pvp";
  if (setup_.challenge == "rankup")
    return "Rankup_" + std::to_string(setup_.rank) + "_" + std::to_string(setup_.stars);
  if (setup_.challenge == "mod")
    return "Mod_" + std::to_string(setup_.modWins);
  return setup_.enemyRecord.id;
}

void BattleEngine::showWinLoseScreen(bool win) {
  // The first result stands: more than one delayed call may report the end of the same fight.
  if (showingWinLoseScreen)
    return;
  if (!canShowWinLoseScreen) {
    needToShowWinLoseScreen = win ? 1 : 2;
    return;
  }
  showingWinLoseScreen = true;
  // Kept so that settleOnLeaving can book this result if the player leaves before the screen does.
  endedWin_ = win;
  removeLisners();
  if (setup_.pvp) {
    host_.enableTimer(false);
    host_.gameExited();
  }
  host_.trackEvent("Battle", win ? "Completed" : "Failed", label());
  view_.showDeath(win ? Side::enemy : Side::player);
  // A revive is offered for a loss outside PvP and the tutorial, once a fight, and only with a
  // video ready.
  if (!win && !setup_.pvp && !alreadyRevived && host_.checkIfRewardedVideoReady() && !setup_.tutorial) {
    reviveWinOrLose = false;
    at(0.4, [this] {
      view_.showRewardButton("revive");
      host_.playSound("lose", true, 0);
      selectedVideoReward = "revive";
      // The offer shows "05" itself; the countdown's steps, each with its "move", follow a second apart.
      view_.showCountdown(5, 0);
      changeText(4, 1);
    });
    // Falls when the countdown reaches 0: it starts at 0.4 s and runs for 5 s. The id is kept so
    // that taking the offer can cancel the loss.
    loadandshowwinloseDC = clock_.delayCall([this] { loadAndShowWinLoseScreen(false); }, 5.4);
  } else {
    at(0.4, [this, win] { loadAndShowWinLoseScreen(win); });
  }
}

void BattleEngine::settleOnLeaving() {
  // A result_ of 0 or 1 means the fight is already booked, so leaving does not book it twice.
  if (!showingWinLoseScreen || result_ >= 0)
    return;
  result_ = endedWin_ ? 1 : 0;
  host_.bookFightResult(endedWin_);
}

void BattleEngine::changeText(int num, double delay) {
  // The countdown's figure and its "move" sounds run to the end even when the offer is taken.
  for (int n = num; n >= 0; --n) {
    // Called with 4 and 1, it shows 4 after 1 s and 0 after 5 s.
    const double when = delay + (num - n);
    host_.playSound(moveSound, false, when);
    view_.showCountdown(n, when);
  }
}

void BattleEngine::onShowVideoRewardButtonTriggered() {
  host_.playSound("click", false, 0);
  // Cancels the pending loss, which would otherwise come up during the video; rewardComplete now
  // decides how the fight goes on.
  if (loadandshowwinloseDC) {
    clock_.juggler().removeByID(loadandshowwinloseDC);
    loadandshowwinloseDC = 0;
  }
  view_.hideRewardButton();
  host_.doAds("showPendingRewardedVideo", "");
}

void BattleEngine::rewardComplete(const std::string& result) {
  if (selectedVideoReward != "revive")
    return;
  if (result == "closed") {
    // A close reported after the reward was earned must not bring back the lose screen.
    if (!alreadyRevived)
      loadAndShowWinLoseScreen(reviveWinOrLose);
  } else if (result == "complete") {
    // Stays set for the rest of the fight, so a second loss gets no offer, while
    // showingWinLoseScreen falls so that the next end can be shown.
    alreadyRevived = true;
    showingWinLoseScreen = false;
    // A fifth of the full life, rounded down: 128 gives 25. It has to be set before nextMove,
    // which would find 0 and concede again.
    playerLife = static_cast<std::int32_t>(std::floor(setup_.player.life * 0.2));
    view_.showRevive();
    nextMove(Side::player);
    host_.playSound("battle", true, 0);
  }
}

void BattleEngine::loadAndShowWinLoseScreen(bool win) {
  loadandshowwinloseDC = 0;
  // Set as the result is booked, which tells settleOnLeaving that nothing is left to do.
  result_ = win ? 1 : 0;
  host_.bookFightResult(win);
  view_.loadAndShowWinLoseScreen(win);
  host_.playSound(win ? "win" : "lose", true, 0);
  host_.playSound("electro", false, win ? 0 : 0.3);
  if (win)
    host_.playSound("electro", false, 1.6);
  at(1.1, [this, win] { host_.fillWinLoseScreen(win); });
}

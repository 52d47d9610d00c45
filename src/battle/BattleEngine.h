#pragma once

#include "battle/BattleContext.h"
#include "battle/BattleHost.h"
#include "battle/BattleSetup.h"
#include "battle/BattleView.h"
#include "battle/DealtSkill.h"
#include "battle/HitRandoms.h"
#include "battle/RunningBuff.h"
#include "battle/Side.h"
#include "engine/anim/ClockScope.h"
#include "engine/core/Random.h"
#include "model/ItemActions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A fight's rules and state: lives, mana with its loan and bonus, the refresh price, both buff lists, stuns,
// the turn counter, the skill bar and the fight-end gate. Turns run as chains of delayed calls on the scene's
// clock scope, so disposing the scope stops the fight. Logic draws come from `random`, looks (scatter of
// bursts, the crit burst's kind) from `cosmetic`, so a change of what is shown never shifts an outcome. The
// player's record and the item table come with `context`: the tips and the shop's offers read them, the turns
// cool the battle items down and a stimpack's fight is spent.
class BattleEngine {
public:
  BattleEngine(BattleSetup setup, BattleContext context, engine::ClockScope& clock, BattleView& view, BattleHost& host,
               engine::Random& random, engine::Random& cosmetic);
  BattleEngine(const BattleEngine&) = delete;
  BattleEngine& operator=(const BattleEngine&) = delete;

  // The interface is built: cooldowns reset, mana 0, the bar dealt, then the start (at once in PvP and the
  // tutorial, else after the interstitial, whose continuation calls startTheGame).
  void setupUI();
  // Runs once: the prefight from step 1, or straight to step 6.
  void startTheGame();
  void playPrefight(int step, bool runGameMusic = false);

  // The start of a side's turn: end checks, bookkeeping, stun, then the buff ticks.
  void nextMove(Side who);
  // One hit of an action. `action_type` null takes the player's action of slot `whatBtn`; `randoms` is read
  // in PvP only, where it must be given.
  void doAction(Side who, int whatBtn = 0, ActionType* action_type = nullptr, bool playAnimation = true,
                const HitRandoms* randoms = nullptr);
  // A PvP peer's action as it sent it: its kind over the enemy, hit 0 at once and each further hit 0.35 s after
  // the one before, every hit with the peer's own draws for it.
  void replayAction(std::shared_ptr<ActionType> action);
  // Detaches the skill, refresh and shop handlers: the open turn takes no more input.
  void removeLisners();
  // Deals the whole bar (-1) or one slot.
  void setupSkillsRandomly(int no = -1);
  void useShopItem(const std::string& whatItem);

  // Input; it acts only while the bar is armed (an open player turn).
  void pressSkill(int slot);
  void releaseSkill(int slot, bool onSameObject = true);
  void pressRefresh();
  void releaseRefresh(bool onSameObject = true);
  void onShopButtonTriggered();

  void showWinLoseScreen(bool win = true);
  // The battle is left (through the pause menu) after the fight ended but before its result was settled: the
  // result stands as the fight ended, a loss while the revive offer runs, and is booked.
  void settleOnLeaving();
  void onShowVideoRewardButtonTriggered();
  void rewardComplete(const std::string& result);

  bool handlersAttached() const { return handlersAttached_; }
  const BattleSetup& setup() const { return setup_; }
  const Fighter& fighter(Side side) const { return side == Side::player ? setup_.player : setup_.enemy; }
  BuffList& buffs(Side side) { return side == Side::player ? playerBuffs : enemyBuffs; }
  std::int32_t& lifeOf(Side side) { return side == Side::player ? playerLife : enemyLife; }
  // The price of a slot's skill.
  int cost(int slot) const { return skillsArr[slot].active().move_cost; }
  // The result once the results screen opened: 1 won, 0 lost, -1 still fighting.
  int result() const { return result_; }

  // Hooks for the PvP exchange, tests and the bench: a side's turn start (after its end checks), and every
  // hit before it is resolved.
  std::function<void(Side)> onTurnStart;
  std::function<void(Side, ActionType&, bool playAnimation)> beforeHit;

  std::int32_t playerLife = 0;
  std::int32_t enemyLife = 0;
  int turnNumber = 0;
  int skillSlots = 0;
  int energy = 0;
  int borrowedEnergy = 0;
  int bonusEnergy = 0;
  int refreshCost = 3;
  std::vector<DealtSkill> skillsArr;
  BuffList playerBuffs;
  BuffList enemyBuffs;
  bool player_stunned = false;
  bool enemy_stunned = false;
  bool showedRefreshTutorial = false;
  bool gameStarted = false;
  bool showingWinLoseScreen = false;
  bool canShowWinLoseScreen = false;
  int needToShowWinLoseScreen = -1;
  bool alreadyRevived = false;
  bool reviveWinOrLose = false;
  std::string selectedVideoReward = "no";
  // The enemy record's logic, taken from the set-up (whose record then holds none): the fight marks its moves.
  EnemyLogic enemyLogic;

private:
  // A template, so that the call is built straight into the clock's argument rather than moved through one more.
  template <typename Fn> void at(double delay, Fn&& fn) { clock_.delayCall(std::forward<Fn>(fn), delay); }
  void prefightStep6(bool runGameMusic);
  void triggerBuffs(Side who);
  void applyNext(Side who, BuffList arr);
  void endTurnChain(Side owner);
  void concede();
  void iconUpdate(const std::shared_ptr<RunningBuff>& record, double delay);
  void removeBuffButtonsWithZeroTime();
  void newMove(Side who);
  void showTutorialTips();
  void setupButtons(int addEnergy = 0);
  void press(int price, const std::string& titleKey, const std::string& textKey);
  bool releaseActs(bool onSameObject);
  void beginAction(int whatBtn);
  // The action's name under its doer, with the move sound.
  void announceAction(Side side, const ActionType& action);
  void enemyMove();
  void healEffect(Side who, const ActionEffect& effect, double amount);
  void addBuff(Side owner, const ActionBuff& buff);
  void burst(const std::string& id, double x, double y, int spread, double delay);
  // Shows the text `make` builds, built only for a view that shows texts.
  template <typename Make> void text(Side target, Make make);
  std::string label() const;
  void loadAndShowWinLoseScreen(bool win);
  void changeText(int num, double delay);
  ActionType* actionOfSlot(int slot);
  // The action `id` names in `side`'s table, or null.
  ActionType* findAction(Side side, const std::string& id);
  double lifeShare() const;

  BattleSetup setup_;
  BattleContext context_;
  ItemActions::BattleItemRows battleItems_;
  engine::ClockScope& clock_;
  BattleView& view_;
  BattleHost& host_;
  engine::Random& random_;
  engine::Random& cosmetic_;
  bool handlersAttached_ = false;
  std::uint32_t delayedButtonTipCall = 0;
  bool tipShown_ = false;
  // The text keys of the pressed button's tip.
  const std::string* tipTitleKey_ = nullptr;
  const std::string* tipTextKey_ = nullptr;
  std::uint32_t loadandshowwinloseDC = 0;
  int nextBuffId_ = 1;
  // The skills a deal draws from, kept so that a deal allocates nothing once the bar was first dealt; outside a
  // mod fight, whose deals draw genes, it is built once.
  std::vector<DealtSkill> dealPool_;
  // The actions found so far, by the address of the id they were found by: the ids lie in the fighters' tables
  // and the enemy's logic, which stay in place while the fight runs, so each is looked up in a table once.
  struct FoundAction {
    const std::string* id;
    ActionType* action;
  };
  std::vector<FoundAction> foundActions_[2];
  int result_ = -1;
  // The outcome of the ended fight while its results are still to open.
  bool endedWin_ = false;
};

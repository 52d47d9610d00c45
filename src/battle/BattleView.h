#pragma once

#include "battle/FloatingText.h"
#include "battle/RunningBuff.h"
#include "battle/Side.h"
#include "model/creatures/ActionType.h"

#include <cstdint>
#include <string>
#include <vector>

// What the fight draws. The engine makes every change of the fight itself, at its moment, and tells the view
// what to show; `delay` is the seconds from the call after which the drawing starts. The view reads the
// engine's state when it draws (the life numbers, the costs of the dealt skills).
class BattleView {
public:
  virtual ~BattleView() = default;

  // One step of the staged introduction (1, 15, 2, 25, 3, 4, 5), and at 6 the creatures' entry and the bars'
  // fill.
  virtual void playPrefight(int step) = 0;
  virtual void addEffect(const std::vector<AnimationEffect>& effList, Side targetCreature, double delay) = 0;
  virtual void playDamageAnim(Side targetCreature, double delay) = 0;
  // The creature's movie plays `label` to label + "_stop", then idles; on a teeth attack the head joins in
  // (`head`) and the movie pulses (`pulse`).
  virtual void playAnimation(Side creature, const std::string& label, bool head, bool pulse) = 0;
  // A change of life on the side opposite to `who`: `dmg` > 0 a loss, < 0 a gain; the bar goes from
  // `oldLifeVal` to `newLife` (the life actually left, so the bar is empty at 0).
  virtual void animateHpBar(Side who, double dmg, bool isCrit, int oldLifeVal, int newLife, double delay) = 0;
  virtual void addTextOnCreature(Side targetCreature, const FloatingText& text) = 0;
  // False for a view that discards the floating texts, which the fight then does not build.
  virtual bool showsTexts() const { return true; }
  // After each hit: the doer's movie, then the interface, above everything the hit added.
  virtual void bringToFront(Side doer) = 0;
  virtual void moveTurnLight(Side side) = 0;

  virtual void addBuffButton(Side who, const RunningBuff& buff) = 0;
  // Refreshes the buff's number (empty and fading once it has run out); the sweep follows a second later.
  virtual void setupBuffButton(const RunningBuff& buff) = 0;
  // Removes the icons of swept records and lays out the rest.
  virtual void removeBuffButtons(const std::vector<int>& buffIds) = 0;

  // The player's bar after a mana gain: buttons below `litBefore` lit at once, the new ones one after another.
  virtual void setupButtons(int litBefore) = 0;
  virtual void switchOffEnergyButtons(int fromIndex, double delay) = 0;
  virtual void selectEnergyBtns(bool select, int cost) = 0;
  virtual void setSkillIcon(int slot, const std::string& icon) = 0;
  // Plate 6 and the refresh button; `free` is the free refresh's glow.
  virtual void showRefreshCost(int cost, bool free) = 0;
  virtual void hideAllUi(double delay) = 0;
  // PvP only: the enemy's bar and life text redrawn at once for a life the peer reported, and the turn clock in
  // the skill panel (an empty text clears it).
  virtual void setupHpBar(Side targetCreature, std::int32_t life) = 0;
  virtual void showTurnClock(const std::string& text, std::uint32_t color) = 0;

  virtual void showDeath(Side loser) = 0;
  virtual void showRewardButton(const std::string& what) = 0;
  // The revive countdown's figure: "0" + num, hidden at 0.
  virtual void showCountdown(int num, double delay) = 0;
  virtual void hideRewardButton() = 0;
  virtual void showRevive() = 0;
  virtual void loadAndShowWinLoseScreen(bool win) = 0;
};

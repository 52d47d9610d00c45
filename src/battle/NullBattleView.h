#pragma once

#include "battle/BattleView.h"

// A view that draws nothing: headless fights, the fight simulator, the bench. It discards the floating texts
// unasked (showsTexts); a view made from it that keeps them says it shows them.
class NullBattleView : public BattleView {
public:
  void playPrefight(int) override {}
  void addEffect(const std::vector<AnimationEffect>&, Side, double) override {}
  void playDamageAnim(Side, double) override {}
  void playAnimation(Side, const std::string&, bool, bool) override {}
  void animateHpBar(Side, double, bool, int, int, double) override {}
  void addTextOnCreature(Side, const FloatingText&) override {}
  bool showsTexts() const override { return false; }
  void bringToFront(Side) override {}
  void moveTurnLight(Side) override {}
  void addBuffButton(Side, const RunningBuff&) override {}
  void setupBuffButton(const RunningBuff&) override {}
  void removeBuffButtons(const std::vector<int>&) override {}
  void setupButtons(int) override {}
  void switchOffEnergyButtons(int, double) override {}
  void selectEnergyBtns(bool, int) override {}
  void setSkillIcon(int, const std::string&) override {}
  void showRefreshCost(int, bool) override {}
  void hideAllUi(double) override {}
  void setupHpBar(Side, std::int32_t) override {}
  void showTurnClock(const std::string&, std::uint32_t) override {}
  void showDeath(Side) override {}
  void showRewardButton(const std::string&) override {}
  void showCountdown(int, double) override {}
  void hideRewardButton() override {}
  void showRevive() override {}
  void loadAndShowWinLoseScreen(bool) override {}
};

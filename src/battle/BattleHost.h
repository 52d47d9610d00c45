#pragma once

#include "model/creatures/ActionType.h"

#include <string>

// The services a fight uses: sound, particles, tips, the shop, ads, analytics, the results and the PvP link.
// `delay` is seconds from the call.
class BattleHost {
public:
  virtual ~BattleHost() = default;

  virtual void playSound(const std::string& what, bool stopBgSound, double delay) = 0;
  virtual void addBurstParticle(const std::string& id, double x, double y, double delay) = 0;
  virtual std::string getText(const std::string& key) const = 0;
  virtual void showLoading(double ratio) = 0;
  virtual void goGC() = 0;

  virtual void showTip(bool show, const std::string& title, const std::string& text, bool unSelectEnergyBtns) = 0;
  virtual void showTutorialTip(bool show, const std::string& textKey, const std::string& pointAt,
                               const std::string& arrowPosition) = 0;
  virtual void showShop(const std::string& category, const std::string& item, const std::string& tutorial) = 0;

  virtual void doAds(const std::string& what, const std::string& continuation) = 0;
  virtual bool checkIfRewardedVideoReady() = 0;
  virtual void trackEvent(const std::string& category, const std::string& action, const std::string& label) = 0;
  // The fight's result is settled (the results screen opens, or the battle is left after the fight ended):
  // it is booked now, once, so that nothing shown later decides what the record keeps.
  virtual void bookFightResult(bool win) = 0;
  // The results' contents: experience, coins, progress.
  virtual void fillWinLoseScreen(bool win) = 0;

  // The PvP link: the room game, the turn clock, life sync and the turn forms.
  virtual void startAppWarpGame() = 0;
  virtual void gameExited() = 0;
  virtual void enableTimer(bool enable) = 0;
  virtual void resync() = 0;
  virtual void sendAction(const ActionType& action) = 0;
  virtual void sendStun() = 0;
  virtual void sendWin() = 0;
};

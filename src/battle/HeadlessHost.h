#pragma once

#include "battle/OfflineBattleHost.h"
#include "model/GameVars.h"
#include "model/ShopItem.h"

#include <functional>
#include <map>
#include <string>

// The services of a fight without a shell: no sound, particles or ads, texts shown as their keys, and a record
// and an item table of its own for the fight to read and change. The interstitial's continuation is kept for
// the runner.
class HeadlessHost : public OfflineBattleHost {
public:
  void playSound(const std::string&, bool, double) override {}
  void addBurstParticle(const std::string&, double, double, double) override {}
  std::string getText(const std::string& key) const override { return key; }
  void showLoading(double) override {}
  void goGC() override {}
  void showTip(bool, const std::string&, const std::string&, bool) override {}
  void showTutorialTip(bool, const std::string&, const std::string&, const std::string&) override {}
  void showShop(const std::string&, const std::string&, const std::string&) override {}
  void doAds(const std::string& what, const std::string& continuation) override;
  bool checkIfRewardedVideoReady() override { return rewardedVideoReady; }
  void trackEvent(const std::string&, const std::string&, const std::string&) override {}
  void bookFightResult(bool win) override;
  void fillWinLoseScreen(bool) override {}

  // Sets the counts of the items named.
  void own(const std::map<std::string, int>& counts);

  bool rewardedVideoReady = false;
  // The coins and tutorial counters the tips read.
  GameVars vars;
  // The slot upgrade's price follows its level, as the fighter's skill slots above three would set it.
  ShopItems items = startingItems();
  // "startTheGame" once an interstitial was asked for.
  std::string pendingContinuation;
  // Books the settled result, when set.
  std::function<void(bool win)> onFightResult;

private:
  // The starting table, built once for all hosts.
  static const ShopItems& startingItems();
};

#pragma once

#include "battle/OfflineBattleHost.h"
#include "model/ItemActions.h"

#include <functional>
#include <map>
#include <string>

// The services of a fight without a shell: no sound, particles or ads, texts shown as their keys, and its own
// item table (priced, used and cooled by the game's item rules), coins and tutorial counters. The interstitial's
// continuation is kept for the runner.
class HeadlessHost : public OfflineBattleHost {
public:
  void playSound(const std::string&, bool, double) override {}
  void addBurstParticle(const std::string&, double, double, double) override {}
  std::string getText(const std::string& key) const override { return key; }
  void showLoading(double) override {}
  void goGC() override {}
  void setCooldowns(int num, bool resetAll) override;
  void showTip(bool, const std::string&, const std::string&, bool) override {}
  void showTutorialTip(bool, const std::string&, const std::string&, const std::string&) override {}
  void showShop(const std::string&, const std::string&, const std::string&) override {}
  int money() const override { return coins; }
  int itemCost(const std::string& item) const override;
  int itemCount(const std::string& item) const override;
  int stimpackDuration() const override { return stimpack; }
  void setStimpackDuration(int duration) override { stimpack = duration; }
  bool tutorialFlag(const std::string& name) const override;
  int tutorialCount(const std::string& name) const override;
  void setTutorialCount(const std::string& name, int value) override { counts[name] = value; }
  void doAds(const std::string& what, const std::string& continuation) override;
  bool checkIfRewardedVideoReady() override { return rewardedVideoReady; }
  void trackEvent(const std::string&, const std::string&, const std::string&) override {}
  void bookFightResult(bool win) override;
  void fillWinLoseScreen(bool) override {}

  // Whether the item can be used now (owned and not cooling down); using it takes one and cools it for 5
  // player turns, as the overlay's shop does.
  bool canUse(const std::string& item) const { return ItemActions::canUse(items, item); }
  void use(const std::string& item) { ItemActions::takeOne(items, item); }
  // Sets the counts of the items named.
  void own(const std::map<std::string, int>& counts);

  int coins = 0;
  int stimpack = 0;
  bool rewardedVideoReady = false;
  // The slot upgrade's price follows its level, as the fighter's skill slots above three would set it.
  ShopItems items = startingShopItems();
  std::map<std::string, bool> flags;
  std::map<std::string, int> counts;
  // "startTheGame" once an interstitial was asked for.
  std::string pendingContinuation;
  // Books the settled result, when set.
  std::function<void(bool win)> onFightResult;
};

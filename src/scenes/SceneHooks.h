#pragma once

#include <string>

namespace scenes {

// What the overlay and the ads front ask of the scene shown. Every answer has a harmless default, so a scene
// overrides only what it has: the battle applies items and clears its mana preview, the map and the labs refresh
// their top bar and tell which of their windows keep the ad banner hidden, and each goes on with what waited for
// an ad.
class SceneHooks {
public:
  virtual ~SceneHooks() = default;

  // The top bar's values again from the settings and progress record.
  virtual void updateUp() {}
  // The top bar's energy alone, with the seconds to the next energy point (-1: none).
  virtual void updateEnegry(int /*no*/ = -1) {}
  // An item of the shop applied to the running fight.
  virtual void useShopItem(const std::string& /*whatItem*/) {}
  // The battle's mana buttons: with select, up to `cost` of the filled ones marked from the last; without, all
  // plain again.
  virtual void selectEnergyBtns(bool /*select*/, int /*cost*/ = 0) {}
  // The map's cup panel, the labs' genes window and the lab's creature select are open.
  virtual bool isCupPanelOpen() const { return false; }
  virtual bool isGenesOpen() const { return false; }
  virtual bool isCharSelectOpen() const { return false; }

  // The continuations of an ad shown over the scene: the battle's start and its rewarded video's result, the
  // map's set-up, the labs' creature set-up.
  virtual void startTheGame() {}
  virtual void rewardComplete(const std::string& /*result*/) {}
  virtual void continueSetupMap() {}
  virtual void continueSetupCreature() {}
};

} // namespace scenes

#pragma once

#include "battle/BattleHost.h"

#include <string>

namespace engine {
class Sprite;
}
class PvpFight;

namespace scenes {

class BattleResults;
class BattleSceneView;

// The shell's services for a fight of the roster: sounds, particles over the battle scene, texts, the overlay's
// tips and shop, ads and analytics, the results screen, and in a PvP fight its link.
class BattleSceneHost : public BattleHost {
public:
  BattleSceneHost(engine::Sprite& scene, BattleSceneView& view) : _scene(scene), _view(view) {}

  // The results screen the fight's end books and fills.
  void attach(BattleResults& results) { _results = &results; }
  // The PvP fight the link calls go to; without one they do nothing.
  void attach(PvpFight& pvp) { _pvp = &pvp; }

  void playSound(const std::string& what, bool stopBgSound, double delay) override;
  void addBurstParticle(const std::string& id, double x, double y, double delay) override;
  std::string getText(const std::string& key) const override;
  void showLoading(double ratio) override;
  void goGC() override;
  void showTip(bool show, const std::string& title, const std::string& text, bool unSelectEnergyBtns) override;
  void showTutorialTip(bool show, const std::string& textKey, const std::string& pointAt,
                       const std::string& arrowPosition) override;
  void showShop(const std::string& category, const std::string& item, const std::string& tutorial) override;
  void doAds(const std::string& what, const std::string& continuation) override;
  bool checkIfRewardedVideoReady() override;
  void trackEvent(const std::string& category, const std::string& action, const std::string& label) override;
  void bookFightResult(bool win) override;
  void fillWinLoseScreen(bool win) override;
  void startAppWarpGame() override;
  void gameExited() override;
  void enableTimer(bool enable) override;
  void resync() override;
  void sendAction(const ActionType& action) override;
  void sendStun() override;
  void sendWin() override;

private:
  engine::Sprite& _scene;
  BattleSceneView& _view;
  BattleResults* _results = nullptr;
  PvpFight* _pvp = nullptr;
};

} // namespace scenes

#pragma once

#include "battle/BattleEngine.h"
#include "battle/BattleSetup.h"
#include "battle/RewardChests.h"
#include "engine/core/Random.h"
#include "model/FightTicket.h"
#include "online/PvpFight.h"
#include "online/PvpProfile.h"
#include "scenes/BattleResults.h"
#include "scenes/BattleSceneHost.h"
#include "scenes/BattleSceneView.h"
#include "scenes/Scene.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Image;
}
namespace zembra {
class Future;
class Library;
} // namespace zembra
struct Arena;
class ContinentEnemyCreature;
class PlayableCreature;

namespace scenes {

// The fight on screen. It loads the arena picture, both creatures' libraries and the interface library one
// after another, builds the interface and hands the fight to a BattleEngine, with the view that draws it and
// the host that reaches the shell's services for it; the results screen follows the fight's end. Everything it
// schedules runs on the scene's clock, and every load that completes after the scene is gone frees what it
// brought.
class BattleScene : public Scene {
public:
  // Reads the fight ticket `selectedTournament` of Game; a missing one throws, which the shell reports as a load
  // failure. A PvP ticket whose match is no longer live loads nothing and leads back to the map.
  BattleScene();
  ~BattleScene() override;

  // The continuation of the interstitial and the ads front's video reports.
  void startTheGame() override;
  void rewardComplete(const std::string& result) override;
  // The overlay shop's use of a battle item.
  void useShopItem(const std::string& whatItem) override;
  // The overlay's tooltip clears the mana preview.
  void selectEnergyBtns(bool select, int cost = 0) override { _view.selectEnergyBtns(select, cost); }

  // The fight, once the interface is built.
  BattleEngine* engine() const { return _engine.get(); }
  BattleSceneView& view() { return _view; }
  BattleSceneHost& host() { return _host; }
  // The arena picture's name in the asset store.
  const std::string& arenaImg() const { return _arenaImg; }
  // The reward chests of the results screen, dealt or not; null before the interface is built.
  const RewardChests* rewardChests() const { return _results ? &_results->chests() : nullptr; }
  // The PvP side of the fight once its interface is built; null in other fights.
  PvpFight* pvp() const { return _pvp.get(); }

  void dispose() override;

private:
  // The loading chain.
  void setup(const std::string& playerCreature, const std::string& enemyCreature, const Arena& map);
  void doSetup(const std::string& playerCreature, const std::string& enemyCreature, const Arena& map);
  void playerLoaded();
  void enemyLoaded();
  void tutorialPlayerLoaded();
  void createCreatures();
  void loadUI();
  void setupUI(std::shared_ptr<zembra::Library> library);
  // A completion of the chain: `next` while the scene lives, else `gone`, which frees what the load brought. A
  // failure inside `next` ends the fight's set-up as a failed load does.
  std::function<void()> whileShown(std::function<void()> next, std::function<void()> gone);
  void loadLibraryOf(Creature& object, void (BattleScene::*next)());
  // The enemy's creature object: the opponent's kind in PvP, else the continent's carrier.
  Creature& enemyObject() const;
  std::string playerShownName() const;
  void failLoading(const std::string& what, const std::exception_ptr& error = nullptr);

  FightTicket _ticket;
  engine::Random _random;
  engine::Random _cosmetic;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

  PlayableCreature* _player = nullptr;
  ContinentEnemyCreature* _enemy = nullptr;
  std::string _playerName;
  std::optional<EnemyRecord> _enemySetupObject;
  // PvP: the peer's profile and the object of its kind ("enemy" + kind) that fights with it.
  std::optional<PvpProfile> _opponentProfile;
  PlayableCreature* _opponent = nullptr;
  std::optional<BattleSetup> _setup;

  std::string _arenaImg;
  std::shared_ptr<engine::Image> bgImg;
  std::shared_ptr<zembra::Future> _uiFuture;

  // Each refers to the other: the host aims tips where the view's controls are, the view plays the host's sounds.
  BattleSceneHost _host{*this, _view};
  BattleSceneView _view{*this, _clock, _host, _cosmetic, _ticket};
  std::unique_ptr<BattleEngine> _engine;
  // The win streak the PvP entry charge set aside.
  int savedStreak = 0;
  std::unique_ptr<BattleResults> _results;
  std::unique_ptr<PvpFight> _pvp;
};

} // namespace scenes

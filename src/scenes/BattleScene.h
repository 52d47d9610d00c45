#pragma once

#include "battle/BattleEngine.h"
#include "battle/BattleSetup.h"
#include "battle/BattleView.h"
#include "battle/FightResults.h"
#include "battle/OfflineBattleHost.h"
#include "battle/RewardChests.h"
#include "engine/core/Random.h"
#include "engine/display/Filter.h"
#include "engine/display/TextField.h"
#include "model/FightTicket.h"
#include "scenes/Scene.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class DisplayObject;
class TouchEvent;
class Image;
class TextField;
} // namespace engine
namespace zembra {
class Future;
class Library;
class Movie;
} // namespace zembra
struct Arena;
class ContinentEnemyCreature;
class MovieCreator;
class PlayableCreature;

namespace scenes {

// The fight on screen. It loads the arena picture, both creatures' libraries and the interface library one
// after another, builds the interface and hands the fight to a BattleEngine, whose view and host it is: it
// draws what the engine decides and reaches the shell's services for it. Everything it schedules runs on the
// scene's clock, and every load that completes after the scene is gone frees what it brought.
class BattleScene : public Scene, public BattleView, public OfflineBattleHost {
public:
  // Reads the fight ticket `selectedTournament` of Game; a missing or a PvP ticket (the room link is not built)
  // throws, which the shell reports as a load failure.
  BattleScene();
  ~BattleScene() override;

  // The continuation of the interstitial and the ads front's video reports.
  void startTheGame() override;
  void rewardComplete(const std::string& result) override;
  // The overlay shop's use of a battle item.
  void useShopItem(const std::string& whatItem);

  // The fight, once the interface is built.
  BattleEngine* engine() const { return _engine.get(); }
  // The arena picture's name in the asset store.
  const std::string& arenaImg() const { return _arenaImg; }
  // The reward chests of the results screen, dealt or not; null before the interface is built.
  const RewardChests* rewardChests() const { return _chests.get(); }

  void dispose() override;

  // BattleView.
  void playPrefight(int step) override;
  void addEffect(const std::vector<AnimationEffect>& effList, Side targetCreature, double delay) override;
  void playDamageAnim(Side targetCreature, double delay) override;
  void playAnimation(Side creature, const std::string& label, bool head, bool pulse) override;
  void animateHpBar(Side who, double dmg, bool isCrit, int oldLifeVal, int newLife, double delay) override;
  void addTextOnCreature(Side targetCreature, const FloatingText& text) override;
  void bringToFront(Side doer) override;
  void moveTurnLight(Side side) override;
  void addBuffButton(Side who, const RunningBuff& buff) override;
  void setupBuffButton(const RunningBuff& buff) override;
  void removeBuffButtons(const std::vector<int>& buffIds) override;
  void setupButtons(int litBefore) override;
  void switchOffEnergyButtons(int fromIndex, double delay) override;
  void selectEnergyBtns(bool select, int cost) override;
  void setSkillIcon(int slot, const std::string& icon) override;
  void showRefreshCost(int cost, bool free) override;
  void hideAllUi(double delay) override;
  void showDeath(Side loser) override;
  void showRewardButton(const std::string& what) override;
  void showCountdown(int num, double delay) override;
  void hideRewardButton() override;
  void showRevive() override;
  void loadAndShowWinLoseScreen(bool win) override;

  // BattleHost.
  void playSound(const std::string& what, bool stopBgSound, double delay) override;
  void addBurstParticle(const std::string& id, double x, double y, double delay) override;
  std::string getText(const std::string& key) const override;
  void showLoading(double ratio) override;
  void goGC() override;
  void setCooldowns(int num, bool resetAll) override;
  void showTip(bool show, const std::string& title, const std::string& text, bool unSelectEnergyBtns) override;
  void showTutorialTip(bool show, const std::string& textKey, const std::string& pointAt,
                       const std::string& arrowPosition) override;
  void showShop(const std::string& category, const std::string& item, const std::string& tutorial) override;
  int money() const override;
  int itemCost(const std::string& item) const override;
  int itemCount(const std::string& item) const override;
  int stimpackDuration() const override;
  void setStimpackDuration(int duration) override;
  bool tutorialFlag(const std::string& name) const override;
  int tutorialCount(const std::string& name) const override;
  void setTutorialCount(const std::string& name, int value) override;
  void doAds(const std::string& what, const std::string& continuation) override;
  bool checkIfRewardedVideoReady() override;
  void trackEvent(const std::string& category, const std::string& action, const std::string& label) override;
  void bookFightResult(bool win) override;
  void fillWinLoseScreen(bool win) override;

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
  void loadLibraryOf(PlayableCreature* creature, ContinentEnemyCreature* enemy, void (BattleScene::*next)());
  void failLoading(const std::string& what, const std::exception_ptr& error = nullptr);

  // Building the interface.
  std::shared_ptr<zembra::Movie> uiMovie(const std::string& symbol, const std::string& name, double x, double y);
  std::shared_ptr<engine::TextField> field(double width, double height, const std::string& font, double size,
                                           std::uint32_t color, const std::string& name,
                                           engine::HAlign align = engine::HAlign::Center);
  void dress(zembra::Movie& movie, const std::vector<LookPart>& look);
  // A press-pattern button: `onPress` at the press, `onRelease(completed)` at the release.
  void addButton(zembra::Movie& button, std::function<void()> onPress, std::function<void(bool)> onRelease);

  // A press on a side's name and bar shows its stats tip; the release hides it.
  void onPlayerEnemyInfoButtonTriggered(engine::TouchEvent& event, engine::DisplayObject& area, Side side);
  // Aims the next tooltip at `object`'s horizontal centre, `below` units under its top, with that arrow.
  void aimTip(const engine::DisplayObject& object, double below, const std::string& arrowPosition);
  // The control a tutorial tip points at: "skill0" to "skill5", "refresh" or "shop".
  const engine::DisplayObject* controlNamed(const std::string& name) const;

  // Drawing helpers.
  void later(double delay, std::function<void()> fn);
  zembra::Movie& movieOf(Side side) const;
  zembra::Movie* headLook(zembra::Movie& creature) const;
  void silhouette(zembra::Movie& creature, bool on);
  void setBar(Side side, double width);
  void growBar(Side side, double width);
  void takeStance(Side side);
  void slideBuffButtons();
  void bringLifeToTop(Side side);
  double restX(Side side) const;
  void tweenTo(const std::shared_ptr<engine::DisplayObject>& target, double time, engine::TweenProps props);

  FightTicket _ticket;
  engine::Random _random;
  engine::Random _cosmetic;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

  PlayableCreature* _player = nullptr;
  ContinentEnemyCreature* _enemy = nullptr;
  std::string _playerName;
  std::optional<EnemyRecord> _enemySetupObject;
  std::optional<BattleSetup> _setup;
  std::unique_ptr<BattleEngine> _engine;
  double _enemyOffset = 0;

  std::string _arenaImg;
  std::shared_ptr<engine::Image> bgImg;
  std::shared_ptr<zembra::Movie> _player_movie;
  std::shared_ptr<zembra::Movie> _enemy_movie;
  std::unique_ptr<MovieCreator> _playerMovieCreator;
  std::unique_ptr<MovieCreator> _enemyMovieCreator;
  std::unique_ptr<MovieCreator> _uiMovieCreator;
  std::shared_ptr<zembra::Future> _uiFuture;
  std::shared_ptr<zembra::Library> _uiLibrary;
  std::map<const engine::DisplayObject*, std::vector<engine::Filter>> _keptFilters;

  std::shared_ptr<engine::Sprite> _ui;
  std::shared_ptr<engine::Sprite> _ui_light;
  std::shared_ptr<zembra::Movie> _ui_skillsBg;
  std::shared_ptr<zembra::Movie> _ui_refresh_btn;
  std::shared_ptr<zembra::Movie> _shop_btn;
  std::array<std::shared_ptr<zembra::Movie>, 6> _btnsArr;
  // Where the tooltip of the control last pressed points, in the design area, and its arrow.
  double _tipX = 0;
  double _tipY = 0;
  std::string _tipArrow = "bottom";
  std::array<std::shared_ptr<zembra::Movie>, 10> _energyBtnsArr;
  std::array<std::shared_ptr<zembra::Movie>, 7> _costBtnsArr;
  std::shared_ptr<zembra::Movie> _ui_player_health_mc;
  std::shared_ptr<zembra::Movie> _ui_enemy_health_mc;
  std::shared_ptr<zembra::Movie> _ui_player_health_line_mc;
  std::shared_ptr<zembra::Movie> _ui_enemy_health_line_mc;
  std::shared_ptr<zembra::Movie> _ui_white_health_mc;
  std::shared_ptr<engine::TextField> _playerLifeTxt;
  std::shared_ptr<engine::TextField> _enemyLifeTxt;
  std::shared_ptr<zembra::Movie> _vs;
  std::shared_ptr<engine::Sprite> _buffsContainer;
  std::shared_ptr<engine::Sprite> _effectsSprite;
  std::map<int, std::shared_ptr<engine::Sprite>> _buffBtns;

  std::shared_ptr<engine::Sprite> _prefight;
  std::shared_ptr<engine::TextField> _playerNameBig;
  std::shared_ptr<engine::TextField> _enemyNameBig;

  // The results and the reward chests.
  void armLeaving(const char* button, const std::string& way, const char* caption, const char* colour);
  void showRewardRow(const Booking& booking);
  void showExpBar(const Booking& booking);
  void onGetRewardButtonTriggered();
  void onSlectRewardButtonTriggered(int no);
  void showGrant(zembra::Movie& chest, const ChestGrant& grant);
  // A press on a reward icon shows its title and description over it; the release hides them.
  void onShowInfoTriggered(const engine::DisplayObject& chest, engine::DisplayObject& icon, const std::string& name,
                           const std::string& desc, double xOffset);
  void showLabBtn();
  std::unique_ptr<FightResults> _results;
  std::unique_ptr<RewardChests> _chests;
  // The win streak the PvP entry charge set aside.
  int savedStreak = 0;
  std::shared_ptr<engine::Sprite> _rewardRow;
  std::shared_ptr<engine::Sprite> _expSprite;
  std::vector<std::shared_ptr<zembra::Movie>> _chestMovies;
  bool _openMorePending = false;
  // TO LAB, which the chests raise above themselves.
  engine::DisplayObject* _toLab = nullptr;

  std::shared_ptr<engine::Sprite> _reardVideo_sp;
  std::shared_ptr<engine::TextField> _countdown;
  std::shared_ptr<zembra::Movie> _winlose;
};

} // namespace scenes

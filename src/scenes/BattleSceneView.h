#pragma once

#include "battle/BattleView.h"
#include "battle/Side.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Filter.h"
#include "engine/display/TextField.h"
#include "model/creatures/LookPart.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class ClockScope;
class DisplayObject;
class Random;
class Sprite;
class TouchEvent;
} // namespace engine
namespace zembra {
class Library;
class Movie;
} // namespace zembra
class BattleEngine;
class BattleHost;
class Creature;
class MovieCreator;
class PlayableCreature;
struct FightTicket;

namespace scenes {

// The fight as it is drawn: both creatures' movies, the interface (names, bars, lives, the player's bar of mana,
// skills, refresh and shop, buff icons), the prefight and the end of the fight. It draws on the battle scene,
// on the scene's clock, what the engine decides, and reads the engine's state while it draws.
class BattleSceneView : public BattleView {
public:
  // Where the next tooltip points, in the design area, and its arrow.
  struct TipAim {
    double x = 0;
    double y = 0;
    std::string arrow = "bottom";
  };

  BattleSceneView(engine::Sprite& scene, engine::ClockScope& clock, BattleHost& host, engine::Random& cosmetic,
                  const FightTicket& ticket);
  ~BattleSceneView() override;

  // The creatures' movies from their built libraries, dressed in their looks.
  void createCreatures(PlayableCreature& player, Creature& enemy, const std::vector<LookPart>& look,
                       const std::vector<LookPart>& enemyLook);
  // The interface from the fight's library; `enemyKey` is the enemy's name key.
  void setupUI(std::shared_ptr<zembra::Library> library, const std::string& playerName, const std::string& enemyKey,
               int playerLife, int enemyLife);
  // A PvP opponent's name as it came (its stand offset is matched in it too) and both sides' device icons.
  void showOpponent(const std::string& name, const std::string& device);
  // The fight whose buttons the interface drives and whose state it draws.
  void attach(BattleEngine& engine) { _engine = &engine; }

  // Leaving: the drawn parts come off the scene; then, after the creatures' libraries, the movie makers and
  // the fight's library go.
  void removeParts();
  void freeLibraries();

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
  void setupHpBar(Side targetCreature, std::int32_t life) override;
  void showTurnClock(const std::string& text, std::uint32_t color) override;
  void showDeath(Side loser) override;
  void showRewardButton(const std::string& what) override;
  void showCountdown(int num, double delay) override;
  void hideRewardButton() override;
  void showRevive() override;
  void loadAndShowWinLoseScreen(bool win) override;

  // The tooltip's aim, set by the control last pressed.
  const TipAim& tipAim() const { return _tip; }
  void aimTipAt(double x, double y, const std::string& arrowPosition) { _tip = {x, y, arrowPosition}; }
  // The control a tutorial tip points at: "skill0" to "skill5", "refresh" or "shop".
  const engine::DisplayObject* controlNamed(const std::string& name) const;

  // What the results screen builds with.
  std::shared_ptr<zembra::Movie> uiMovie(const std::string& symbol, const std::string& name, double x, double y);
  std::shared_ptr<engine::TextField> field(double width, double height, const std::string& font, double size,
                                           std::uint32_t color, const std::string& name,
                                           engine::HAlign align = engine::HAlign::Center);
  // A press-pattern button: `onPress` at the press, `onRelease(completed)` at the release.
  void addButton(zembra::Movie& button, std::function<void()> onPress, std::function<void(bool)> onRelease);
  void later(double delay, std::function<void()> fn);
  void tweenTo(const std::shared_ptr<engine::DisplayObject>& target, double time, engine::TweenProps props);
  zembra::Library& uiLibrary() const { return *_uiLibrary; }
  MovieCreator& playerMovies() const { return *_playerMovieCreator; }
  // The results panel, once the fight's end showed it.
  zembra::Movie* winlose() const { return _winlose.get(); }

private:
  void dress(zembra::Movie& movie, const std::vector<LookPart>& look);
  // A press on a side's name and bar shows its stats tip; the release hides it.
  void onPlayerEnemyInfoButtonTriggered(engine::TouchEvent& event, engine::DisplayObject& area, Side side);
  // Aims the next tooltip at `object`'s horizontal centre, `below` units under its top, with that arrow.
  void aimTip(const engine::DisplayObject& object, double below, const std::string& arrowPosition);

  zembra::Movie& movieOf(Side side) const;
  zembra::Movie* headLook(zembra::Movie& creature) const;
  void silhouette(zembra::Movie& creature, bool on);
  void setBar(Side side, double width);
  void growBar(Side side, double width);
  void takeStance(Side side);
  void slideBuffButtons();
  void bringLifeToTop(Side side);
  double restX(Side side) const;

  engine::Sprite& _scene;
  engine::ClockScope& _clock;
  BattleHost& _host;
  engine::Random& _cosmetic;
  const FightTicket& _ticket;
  BattleEngine* _engine = nullptr;
  // The enemy's name key, which also places it.
  std::string _enemyKey;
  double _enemyOffset = 0;
  TipAim _tip;

  std::shared_ptr<zembra::Movie> _player_movie;
  std::shared_ptr<zembra::Movie> _enemy_movie;
  std::unique_ptr<MovieCreator> _playerMovieCreator;
  std::unique_ptr<MovieCreator> _enemyMovieCreator;
  std::unique_ptr<MovieCreator> _uiMovieCreator;
  std::shared_ptr<zembra::Library> _uiLibrary;
  std::map<const engine::DisplayObject*, std::vector<engine::Filter>> _keptFilters;

  std::shared_ptr<engine::Sprite> _ui;
  std::shared_ptr<engine::Sprite> _ui_light;
  std::shared_ptr<zembra::Movie> _ui_skillsBg;
  std::shared_ptr<zembra::Movie> _ui_refresh_btn;
  std::shared_ptr<zembra::Movie> _shop_btn;
  std::array<std::shared_ptr<zembra::Movie>, 6> _btnsArr;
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

  std::shared_ptr<engine::Sprite> _reardVideo_sp;
  std::shared_ptr<engine::TextField> _countdown;
  std::shared_ptr<zembra::Movie> _winlose;
};

} // namespace scenes

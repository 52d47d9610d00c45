#pragma once

#include "model/FightTicket.h"
#include "model/RankLadder.h"
#include "model/Trophies.h"
#include "model/creatures/ContinentCoord.h"
#include "scenes/Scene.h"
#include "scenes/TouchMap.h"
#include "utils/MovieCreator.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Event;
class TextField;
} // namespace engine

namespace zembra {
class Future;
class Library;
class Movie;
} // namespace zembra

struct CupLevel;
class PlayableCreature;

namespace scenes {

// The world map: a dot per continent and, zoomed in, a dot per cup of the selected creature's campaign, each in
// the state of its cup table; the cup panel that lists a cup's five fights and starts them for energy; the
// interface buttons and the top bar over it.
class MapScene : public Scene, public TouchMap::Owner {
public:
  // What a panel row's risk label says, by the enemy's level against the creature's.
  struct RiskLevel {
    std::string txt;
    std::uint32_t color = 0;
  };

  using TrophyRow = Trophy;

  MapScene();

  // The second half of the set-up; when an interstitial is due it asks for it and runs again as its continuation.
  // A further call builds nothing twice.
  void continueSetupMap();
  void showDots(const std::string& whatContinent = "allContinents", bool forceShow = false) override;
  const std::vector<ContinentCoord>& continents() const override;
  // The PvP link asks every scene to hide its battle interface; the map has none.
  void hideAllUi() {}
  void dispose() override;
  bool isCupPanelOpen() const override { return torn_mc_visible; }

  // The day's bonus of the four-day chain when one is due, once the first lab tutorial is over.
  void checkForBonus();
  // The "new" badge on the map's lab button while the creature has a gene it can mutate.
  void checkNewButton();
  bool checkIfWeCanUpgrade(const std::string& specificType = "") const;

  void setupMode(const std::string& whatMode = "");
  void setupTorn(const std::string& id, bool justUnlocked = false, int justUnlockedEnemy = -1);
  RiskLevel calculateRiskLevel(int enemyLvl) const;
  void unlockDot(const std::string& id, bool isLevel = true, bool lock = false);
  void unlockChallenges();
  void showTrophy_mc(bool show);
  int getNoOfCupCoordsById(const std::string& id) const;
  const TrophyRow& getCupCoordsByNo(int no) const;
  // Animates a settled rank-ladder result on the rank-up dot: "star+", "star-", "next" (the third star) or
  // "nextRank".
  void unlockNextRankDot(const std::string& how);

  // The top bar's movie "main_menu_up"; the bar over it is the scene's `up`.
  std::shared_ptr<zembra::Movie> up_mc;
  bool torn_mc_visible = false;
  std::string currentShowing;
  PlayableCreature* _player = nullptr;
  std::shared_ptr<TouchMap> map_mc;
  std::shared_ptr<zembra::Movie> ui_mc;
  std::shared_ptr<engine::Sprite> torn_mc;
  std::string mapMode;
  double map_mc_width = 0;
  double map_mc_height = 0;
  std::shared_ptr<engine::Sprite> trophy_mc;
  std::vector<TrophyRow> cupCoords;

private:
  void setupMap(std::shared_ptr<zembra::Library> library);
  std::shared_ptr<zembra::Movie> buildDot(const std::string& name, double x, double y, double scale);
  void lookOfContinentDot(zembra::Movie& dot, const ContinentCoord& continent, int place);
  void lookOfCupDot(zembra::Movie& dot, const CupLevel& cup, bool finalCup, int place);
  // A "rankup_btn" dot whose slot holds {challenge}.
  std::shared_ptr<zembra::Movie> makeChallengeDot(const std::string& name, const std::string& challenge);
  void buildChallengeDots();
  void buildUi();
  void buildTorn();
  void buildTrophy();
  void onTrophyBackButtonTriggered();
  void onAchiButtonTriggered();
  void onPvpButtonTriggered();
  void onCupAcivButtonTriggered(engine::Event& event, engine::DisplayObjectContainer& holder);
  // The "new" badge beside a lab button, by the can-mutate test.
  void markLabButton(zembra::Movie& button);
  std::shared_ptr<engine::TextField> addText(engine::DisplayObjectContainer& to, const std::string& name, double x,
                                             double y, double width, double height, const std::string& text,
                                             const std::string& font, double size, std::uint32_t color,
                                             bool bold = false, bool left = false);
  zembra::Movie* dot(const std::string& name) const;
  // The map-picture point of a continent or cup id.
  std::optional<engine::Point> mapPoint(const std::string& id) const;
  zembra::Movie& uiButton(const std::string& name) const;
  void fadeIn(zembra::Movie& dot);

  void setDotTouch(zembra::Movie& dot, bool isLevel, bool on);
  void onLevelDotButtonTriggered(zembra::Movie& dot);
  void onDotButtonTriggered(zembra::Movie& dot);
  void onTornItButtonTriggered(zembra::Movie& row);
  void onTornItPlayAgainButtonTriggered();
  void onBackButtonTornTriggered();
  void onBackButtonTriggered();
  void onLabButtonTriggered();
  void onSwitchModeTriggered(const std::string& button);
  void onChallengeRankupDotButtonTriggered(zembra::Movie& dot);
  void changePictureTo(zembra::Movie& pic, const std::string& frame);
  void popStar(int number);
  // The ladder's rules over the record's ladder, the campaign's continents and the logic stream.
  RankLadder ladder() const;
  // The rank-up dot's place, portrait, frame, stars and number from the ladder's state.
  void lookOfRankupDot();
  void challengesTutorial();
  void addSwitchModeLisners();
  // Connects a press-pattern button to its action.
  void pressButton(zembra::Movie& button, void (MapScene::*action)());
  void setRowTouch(zembra::Movie& row, bool on);
  void playCompleteAnimation(const CupLevel& cup, int index);
  void playUnlockAnimation(const CupLevel& cup, int index);
  void showDotBgAndAddLisner(const std::string& id, bool isLevel = true);
  void mapTutorialStepAtLeaving();
  ContinentCoord* centreContinent() const;
  // Leaves the map on the next turn of the loop, so that the scene is not disposed inside its own dispatch.
  void leaveTo(const std::string& scene);

  std::unique_ptr<MovieCreator> _movieCreator;
  std::shared_ptr<zembra::Library> _library;
  std::shared_ptr<zembra::Future> _future;
  std::shared_ptr<engine::DisplayObject> bgImg;
  std::string playerCreature = "cat";
  std::shared_ptr<zembra::Movie> lastLevelDot;
  int centerOnCont = 0;
  ContinentCoord centerOnContObj;
  std::vector<std::shared_ptr<zembra::Movie>> _dots;
  std::shared_ptr<zembra::Movie> _challengeDot;
  std::shared_ptr<zembra::Movie> _challengeDotMod;
  std::shared_ptr<zembra::Movie> _replay;
};

} // namespace scenes

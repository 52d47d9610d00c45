#pragma once

#include "model/creatures/ContinentCoord.h"
#include "scenes/CupPanel.h"
#include "scenes/LadderDots.h"
#include "scenes/Scene.h"
#include "scenes/TouchMap.h"
#include "scenes/TrophyRoom.h"
#include "utils/MovieCreator.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zembra {
class Future;
class Library;
class Movie;
} // namespace zembra

struct CupLevel;
class PlayableCreature;

namespace scenes {

// The world map: a dot per continent and, zoomed in, a dot per cup of the selected creature's campaign, each in
// the state of its cup table; the challenge mode's dots; the interface buttons and the top bar over it. The cup
// panel and the trophy room open over it.
class MapScene : public Scene, public TouchMap::Owner {
public:
  MapScene();

  // The second half of the set-up; when an interstitial is due it asks for it and runs again as its continuation.
  // A further call builds nothing twice.
  void continueSetupMap() override;
  void showDots(const std::string& whatContinent = "allContinents", bool forceShow = false) override;
  const std::vector<ContinentCoord>& continents() const override;
  // The PvP link asks every scene to hide its battle interface; the map has none.
  void hideAllUi() {}
  void dispose() override;
  bool isCupPanelOpen() const override { return cupPanel && cupPanel->torn_mc_visible; }

  // The day's bonus of the four-day chain when one is due, once the first lab tutorial is over.
  void checkForBonus();
  // The "new" badge on the map's lab button while the creature has a gene it can mutate.
  void checkNewButton();
  bool checkIfWeCanUpgrade(const std::string& specificType = "") const;

  void setupMode(const std::string& whatMode = "");
  void unlockDot(const std::string& id, bool isLevel = true, bool lock = false);
  void unlockChallenges();

  // The top bar's movie "main_menu_up"; the bar over it is the scene's `up`.
  std::shared_ptr<zembra::Movie> up_mc;
  std::string currentShowing;
  PlayableCreature* _player = nullptr;
  std::shared_ptr<TouchMap> map_mc;
  std::shared_ptr<zembra::Movie> ui_mc;
  std::unique_ptr<CupPanel> cupPanel;
  std::string mapMode;
  double map_mc_width = 0;
  double map_mc_height = 0;
  // Built once the set-up has run to its end.
  std::unique_ptr<TrophyRoom> trophyRoom;

private:
  friend class CupPanel;
  friend class LadderDots;
  friend class TrophyRoom;

  void setupMap(std::shared_ptr<zembra::Library> library);
  std::shared_ptr<zembra::Movie> buildDot(const std::string& name, double x, double y, double scale);
  void lookOfContinentDot(zembra::Movie& dot, const ContinentCoord& continent, int place);
  void lookOfCupDot(zembra::Movie& dot, const CupLevel& cup, bool finalCup, int place);
  void buildUi();
  void onAchiButtonTriggered();
  void onPvpButtonTriggered();
  // The "new" badge beside a lab button, by the can-mutate test.
  void markLabButton(zembra::Movie& button);
  zembra::Movie* dot(const std::string& name) const;
  // The map-picture point of a continent or cup id.
  std::optional<engine::Point> mapPoint(const std::string& id) const;
  zembra::Movie& uiButton(const std::string& name) const;
  void fadeIn(zembra::Movie& dot);

  void setDotTouch(zembra::Movie& dot, bool isLevel, bool on);
  void onLevelDotButtonTriggered(zembra::Movie& dot);
  void onDotButtonTriggered(zembra::Movie& dot);
  void onBackButtonTriggered();
  void onLabButtonTriggered();
  void onSwitchModeTriggered(const std::string& button);
  void challengesTutorial();
  void addSwitchModeLisners();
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
  int centerOnCont = 0;
  ContinentCoord centerOnContObj;
  std::vector<std::shared_ptr<zembra::Movie>> _dots;
  std::unique_ptr<LadderDots> ladderDots;
};

} // namespace scenes

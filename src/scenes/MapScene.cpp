/*
 * Loads the map library, builds a dot for each continent and cup of the player's world cup, and
 * switches the screen between world cup and challenge modes. The constructor starts the load;
 * setupMap runs once the library arrives, builds the layers from back to front and ends in
 * continueSetupMap, which calls setupMode. A tap on a continent zooms the map to it and a tap on a
 * cup opens the cup panel, while showDots picks the dots to show from the place in view and
 * mapMode. The animations that follow a win are steps chained by delays on _clock.
 */
#include "scenes/MapScene.h"

#include "engine/assets/AssetManager.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Trace.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/TextField.h"
#include "engine/display/TouchEvent.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Platform.h"
#include "game/Constants.h"
#include "game/CustomCaption.h"
#include "game/Game.h"
#include "game/Main.h"
#include "model/DailyBonus.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/CupLevel.h"
#include "model/creatures/GeneActions.h"
#include "model/creatures/PlayableCreature.h"
#include "particles/ParticleManager.h"
#include "scenes/CupPanel.h"
#include "scenes/LabButtons.h"
#include "scenes/LadderDots.h"
#include "scenes/MapKit.h"
#include "scenes/TrophyRoom.h"
#include "sound/SoundManager.h"
#include "ui/PanelKit.h"
#include "ui/PressPattern.h"
#include "ui/Ui.h"
#include "ui/Up.h"
#include "zembra/display/Library.h"
#include "zembra/display/LibraryLoader.h"
#include "zembra/display/Movie.h"
#include "zembra/executor/Future.h"

#include <cmath>
#include <stdexcept>

namespace scenes {

using namespace mapkit;
using panelkit::label;

namespace {

// Every mark of a dot's button: the pips, the slots and the won-cup marks.
const std::vector<std::string>& dotMarks() {
  // Built once, on the first call, and shared by all dots: p1 to p5, pb1 to pb5 and pb1_1 to
  // pb5_1, 15 names in all.
  static const std::vector<std::string> marks = [] {
    std::vector<std::string> names;
    for (const char* form : {"p", "pb"})
      for (int k = 1; k <= 5; ++k)
        names.push_back(form + std::to_string(k));
    for (int k = 1; k <= 5; ++k)
      names.push_back("pb" + std::to_string(k) + "_1");
    return names;
  }();
  return marks;
}

} // namespace

// Only the load is started here. Until it succeeds, _player, map_mc, ui_mc and the panels are not
// set up, so code that may run early has to check for them, as continueSetupMap does.
MapScene::MapScene() {
  Game::inst->showLoading(0);
  playerCreature = Game::inst->selectedChar;
  const auto bytes = Game::assets->getByteArray("map");
  if (!bytes)
    throw std::runtime_error("cannot load assets/map.zip");
  _future = zembra::LibraryLoader::loadBytes(*bytes);
  _future->succeeded().connect(setupStep("assets/map.zip", [this](const std::any& value) {
    // The background is laid first, under everything the library brings.
    bgImg = Game::picture("background_map");
    bgImg->setX(-400);
    addChild(bgImg);
    setupMap(std::any_cast<std::shared_ptr<zembra::Library>>(value));
  }));
  _future->failed().connect(
      _clock.guard([](const std::exception_ptr& error) { Game::inst->showLoadFailure("assets/map.zip", error); }));
}

// Needs _player, so it may be called only after setupMap has found the creature.
const std::vector<ContinentCoord>& MapScene::continents() const {
  return _player->worldCup.coords;
}

void MapScene::setupMap(std::shared_ptr<zembra::Library> library) {
  // The creature is held by a plain pointer and is not owned by the scene. The cast gives null
  // both for an unknown id and for a creature that is not playable, and setup stops there.
  _player = dynamic_cast<PlayableCreature*>(CreaturesManager::inst->getInst(playerCreature));
  if (!_player)
    throw std::runtime_error("no playable creature " + playerCreature);
  _library = std::move(library);
  // Everything below creates its movies through this, so it has to come before the first
  // createMovie call.
  _movieCreator = std::make_unique<MovieCreator>(_library, &_clock.juggler());

  map_mc = std::make_shared<TouchMap>(_movieCreator->createMovie("map_mc"), *this, _clock);
  map_mc->setPosition(Constants::CenterX, Constants::CenterY);
  // The size is copied before any dot is made, because buildDot and LadderDots subtract half of it
  // to place their dots.
  map_mc_width = map_mc->contW;
  map_mc_height = map_mc->contH;

  // Continents are visited in record order, and i + 1 picks the picture, so the first continent
  // uses map_cup_01. The order matters too for centerOnCont, which ends up at the last open
  // continent.
  WorldCup& cup = _player->worldCup;
  for (std::size_t i = 0; i < cup.coords.size(); ++i) {
    const ContinentCoord& continent = cup.coords[i];
    auto continentDot = buildDot(continent.id, continent.x, continent.y, 1);
    // The slot holds a copy of the ContinentCoord. The tap handler and showDotBgAndAddLisner cast
    // it back to exactly this type.
    continentDot->tmpObj = continent;
    lookOfContinentDot(*continentDot, continent, static_cast<int>(i) + 1);
    map_mc->addChild(continentDot);
    for (std::size_t j = 0; j < continent.levels.size(); ++j) {
      const CupCoord& point = continent.levels[j];
      auto cupDot = buildDot(point.id, point.x, point.y, 0.5);
      cupDot->tmpObj = point;
      // The fourth cup of a continent, j == 3, is drawn as its final cup. std::get throws if the
      // id belongs to something other than a cup level.
      lookOfCupDot(*cupDot, *std::get<CupLevel*>(cup.getTournamentById(point.id)), j == 3, static_cast<int>(i) + 1);
      map_mc->addChild(cupDot);
      // The first tip lies inside the first cup's dot, so that it pans and zooms with the map.
      if (i == 0 && j == 0 && tutorial().map_1 == 0)
        Game::inst->_ui->showTutorialTip(true, text("tut_text"), text("tut_selectTournament"), 195 - Main::margin(),
                                         165, "top-left", cupDot.get(), 1.4);
    }
  }
  // The tipped dot was added first, so the later dots would cover its tip. It is moved to the top,
  // but only when the tip's parent really is a child of this map.
  if (tutorial().map_1 == 0)
    if (auto* tipped = Game::inst->_ui->returnTutorialTipParent(); tipped && tipped->parent() == map_mc.get())
      map_mc->setChildIndex(tipped, map_mc->numChildren() - 1);
  // Made after the other dots, so the challenge dots lie above them, and before continueSetupMap,
  // whose setupMode uses ladderDots.
  ladderDots = std::make_unique<LadderDots>(*this);
  addChild(map_mc);

  // The order of the addChild calls sets the layers: the map lowest, then the cup panel, then the
  // buttons, then the top bar.
  buildUi();
  cupPanel = std::make_unique<CupPanel>(*this);
  addChild(cupPanel->torn_mc);
  addChild(ui_mc);

  up_mc = _movieCreator->createMovie("main_menu_up");
  up_mc->setName("up_mc");
  up = Up::over(up_mc);
  addChild(up);

  continueSetupMap();
}

// A new dot starts hidden, locked, without marks and without a touch listener; the lookOf methods
// then open what the record allows. It is also kept in _dots, so that all of them can be hidden in
// one loop.
std::shared_ptr<zembra::Movie> MapScene::buildDot(const std::string& name, double x, double y, double scale) {
  auto dot = _movieCreator->createMovie("btn_mc");
  dot->setName(name);
  // Converts a point measured from the map's corner to one measured from its centre, which is
  // where map_mc's children are placed from.
  dot->setPosition(x - map_mc_width / 2, y - map_mc_height / 2);
  dot->setScaleX(scale);
  dot->setScaleY(scale);
  zembra::Movie& btn = movieIn(*dot, "btn");
  showButtonFrame(movieIn(btn, "btn_play"), false);
  show(btn, "bg", false);
  show(btn, "bg_small", false);
  for (const std::string& mark : dotMarks())
    show(btn, mark, false);
  zembra::Movie& lock = movieIn(*dot, "lock");
  lock.goTo("idle").stop();
  lock.setVisible(true);
  dot->setVisible(false);
  _dots.push_back(dot);
  return dot;
}

void MapScene::lookOfContinentDot(zembra::Movie& dot, const ContinentCoord& continent, int place) {
  const CupTournament& tournament = *std::get<CupTournament*>(_player->worldCup.getTournamentById(continent.id));
  auto picture = _library->createImage("map_cup_0" + std::to_string(place));
  picture->setY(-40);
  // Inserting at the lock's own index pushes the lock up by one, so the picture lies directly
  // beneath it.
  dot.addChildAt(picture, dot.getChildIndex(dot.getChildByName("lock")));
  zembra::Movie& btn = movieIn(dot, "btn");
  // One unlocked cup is enough to open the continent, but each cup must be completed for it to
  // count as done.
  bool anyOpen = false, allDone = true;
  for (std::size_t j = 0; j < tournament.levels.size(); ++j) {
    const CupLevel& level = tournament.levels[j];
    anyOpen = anyOpen || !level.locked;
    allDone = allDone && level.completed;
    // The marks start at the second one: cup 0 lights pb2_1 and cup 3 lights pb5_1. A fifth cup
    // would ask for pb6_1, which is not among the marks.
    if (level.completed)
      show(btn, "pb" + std::to_string(j + 2) + "_1", true);
  }
  if (anyOpen) {
    show(dot, "lock", false);
    show(btn, "bg_small", true);
    // Each open continent overwrites the one before. If the first and third are open, centerOnCont
    // ends as 2.
    centerOnCont = place - 1;
    centerOnContObj = continent;
  }
  if (allDone)
    showButtonFrame(movieIn(btn, "btn_play"), true);
  else
    picture->setFilters({desaturated()});
  // Touch is on even while the continent is locked, so the player can still zoom in and look at
  // it.
  setDotTouch(dot, false, true);
}

void MapScene::lookOfCupDot(zembra::Movie& dot, const CupLevel& cup, bool finalCup, int place) {
  // This comes before the check for a locked cup, so a final cup shows its picture, in grey, even
  // while it is locked.
  if (finalCup) {
    auto picture = _library->createImage("map_cup_0" + std::to_string(place));
    picture->setScaleX(1.3);
    picture->setScaleY(1.3);
    picture->setY(-45);
    if (!cup.completed)
      picture->setFilters({desaturated()});
    dot.addChildAt(picture, 0);
  }
  // A locked cup keeps the look from buildDot and gets no touch listener, so its panel cannot be
  // opened from here.
  if (cup.locked)
    return;
  zembra::Movie& btn = movieIn(dot, "btn");
  show(dot, "lock", false);
  if (cup.completed)
    showButtonFrame(movieIn(btn, "btn_play"), true);
  // A won cup that is not being replayed shows all five won marks. A replay goes to the other
  // branch: with five enemies and two beaten, it shows pb1 to pb5 plus p1 and p2. On a first run,
  // the same two wins show only pb1, pb2, p1 and p2.
  if (cup.completed && !cup.started) {
    show(btn, "bg_small", true);
    for (int k = 1; k <= 5; ++k)
      show(btn, "pb" + std::to_string(k) + "_1", true);
  } else {
    show(btn, "bg", true);
    for (std::size_t k = 0; k < cup.enemies.size(); ++k) {
      const std::string n = std::to_string(k + 1);
      if (cup.completed)
        show(btn, "pb" + n, true);
      if (cup.enemies[k].completed) {
        show(btn, "p" + n, true);
        show(btn, "pb" + n, true);
      }
    }
  }
  setDotTouch(dot, true, true);
}

void MapScene::buildUi() {
  ui_mc = _movieCreator->createMovie("ui_mc");
  // Every platform other than iOS takes this branch. There the back and PvP buttons move left by
  // the margin, while on iOS they stay where the art has them.
  const bool android = !onIos();
  const double mX = Main::margin();
  struct Placement {
    const char* name;
    double dx;
  } const placements[] = {{"btn_back", android ? -mX : 0}, {"btn_lab", mX},      {"btn_achi", mX + 14},
                          {"btn_pvp", android ? -mX : 0},  {"btn_world_cup", 0}, {"btn_challenges", 0}};
  for (const Placement& p : placements) {
    zembra::Movie& button = uiButton(p.name);
    button.setX(button.x() + p.dx);
    showButtonFrame(button, false);
  }
  uiButton("btn_back").setVisible(false);
  caption(uiButton("btn_back"), "btn_back", "orange", -5);
  caption(uiButton("btn_lab"), "btn_tolabmap", "pink", 0);
  onPress(uiButton("btn_back"), [this] { onBackButtonTriggered(); });
  onPress(uiButton("btn_lab"), [this] { onLabButtonTriggered(); });
  onPress(uiButton("btn_achi"), [this] { onAchiButtonTriggered(); });
  onPress(uiButton("btn_pvp"), [this] { onPvpButtonTriggered(); });

  zembra::Movie& challenges = uiButton("btn_challenges");
  // The same test is made in addSwitchModeLisners, so the lock shows exactly when the button gets
  // no listener there. Keep the two conditions alike.
  if (!tutorial().challenges || _player->level < TutorialSteps::challengeLevel) {
    auto lock = _movieCreator->createMovie("lock_mc");
    lock->setName("lock_mc");
    lock->goTo("idle").stop();
    // Measured before the lock and the text are added, because as children of the button they
    // would count towards its bounds.
    const engine::Rectangle box = challenges.getBounds(&challenges);
    // Just past the button's right end, so that its word still reads.
    lock->setPosition(box.x + box.width + 16, box.y + box.height / 2);
    // The names lock_mc and restr_txt are looked up again when challenges open, by
    // unlockChallenges and challengesTutorial.
    challenges.addChild(lock);
    auto restriction = label({.width = box.width + 40,
                              .height = 36,
                              .font = Game::inst->currentFontFamily,
                              .size = 16,
                              .content = text("levelRestriction") + " " + std::to_string(TutorialSteps::challengeLevel),
                              .name = "restr_txt",
                              .x = box.x - 20,
                              .y = box.y + box.height + 4});
    challenges.addChild(restriction);
    restriction->setAlpha(0.5);
  }
  addSwitchModeLisners();
}

// Returns the raw map coordinates of a continent or a cup. centerZoomOn takes them as they are,
// but a child of map_mc still needs half the map size taken off. An id that is neither gives no
// value.
std::optional<engine::Point> MapScene::mapPoint(const std::string& id) const {
  const auto found = _player->worldCup.getCoordById(id);
  if (const auto* continent = std::get_if<ContinentCoord*>(&found))
    return engine::Point{static_cast<double>((*continent)->x), static_cast<double>((*continent)->y)};
  if (const auto* cup = std::get_if<CupCoord*>(&found))
    return engine::Point{static_cast<double>((*cup)->x), static_cast<double>((*cup)->y)};
  return std::nullopt;
}

// Gives null for a name that is not on the map, so a caller whose id may be unknown has to check
// first.
zembra::Movie* MapScene::dot(const std::string& name) const {
  return dynamic_cast<zembra::Movie*>(map_mc->getChildByName(name));
}

zembra::Movie& MapScene::uiButton(const std::string& name) const {
  return movieIn(*ui_mc, name);
}

// Runs at the end of setupMap and again when an interstitial is over, so each step has to bear
// being reached by either way.
void MapScene::continueSetupMap() {
  // The continuation of an interstitial finds nothing to resume before the library has arrived.
  if (!map_mc)
    return;
  Game& game = *Game::inst;
  if (game.showInterstAdsAfterLoadingComplete) {
    // Cleared before the ad is requested; otherwise the call that resumes the setup would ask for
    // another ad instead of going on.
    game.showInterstAdsAfterLoadingComplete = false;
    game.doAds("showInterstitial", "map-continueSetupMap");
    return;
  }
  _clock.delayCall([this] { checkForBonus(); }, 0.5);
  checkNewButton();
  playSound("menu");
  game.showLoading(1);
  // Sets the starting view around the last open continent, before setupMode moves on to the view
  // its mode needs.
  map_mc->centerZoomOn({kAll, static_cast<double>(centerOnContObj.x), static_cast<double>(centerOnContObj.y)}, 1, 0);
  setupMode();
  if (!trophyRoom)
    trophyRoom = std::make_unique<TrophyRoom>(*this);
}

void MapScene::checkForBonus() {
  if (const auto reward = DailyBonus::claimDay(Game::inst->gameVars, engine::MainLoop::current().timeMs()))
    Game::inst->_ui->showDailyReward(*reward);
}

bool MapScene::checkIfWeCanUpgrade(const std::string& specificType) const {
  // The callback does nothing, because only the answer is wanted here.
  return GeneActions(*_player, Game::inst->gameVars, *Game::inst->_txt, [] {}).canMutate(specificType);
}

// Can be called again at any time: it removes the badge when no upgrade is possible and adds one
// only if it is not there yet.
void MapScene::markLabButton(zembra::Movie& button) {
  if (!checkIfWeCanUpgrade()) {
    removeNamed(button, "new_one");
    return;
  }
  if (button.getChildByName("new_one"))
    return;
  const engine::Rectangle box = button.getBounds(&button);
  addBadge(*_movieCreator, button, "new_one", box.x + box.width - 22, box.y);
}

void MapScene::checkNewButton() {
  markLabButton(uiButton("btn_lab"));
}

void MapScene::onAchiButtonTriggered() {
  playSound("click");
  trophyRoom->showTrophy_mc(true);
  Game::inst->showAchivements();
}

void MapScene::onPvpButtonTriggered() {
  playSound("click");
  Game::inst->_ui->showPvp(true);
}

ContinentCoord* MapScene::centreContinent() const {
  // at throws for an index outside the list, including a negative one, which the cast turns into a
  // huge number.
  return &_player->worldCup.coords.at(static_cast<std::size_t>(centerOnCont));
}

void MapScene::fadeIn(zembra::Movie& dot) {
  // An earlier fade still running on this dot would go on changing its alpha, so it is dropped
  // before the new one starts.
  _clock.juggler().removeTweens(&dot);
  dot.setVisible(true);
  dot.setAlpha(0);
  engine::TweenProps props;
  props.alpha = 1;
  props.transition = engine::transitions::easeOut;
  _clock.tween(dot.shared_from_this(), 0.5, props);
}

// whatContinent is either kAll or a continent's id. Everything is hidden first and only what fits
// the place and mode is shown again, so no dot is left over from the previous view. Asking for the
// place already shown does nothing unless forceShow is set.
void MapScene::showDots(const std::string& whatContinent, bool forceShow) {
  if (currentShowing == whatContinent && !forceShow)
    return;
  currentShowing = whatContinent;
  uiButton("btn_back").setVisible(false);
  for (const auto& d : _dots)
    d->setVisible(false);
  ladderDots->_challengeDot->setVisible(false);
  ladderDots->_challengeDotMod->setVisible(false);
  WorldCup& cup = _player->worldCup;
  if (whatContinent == kAll) {
    if (mapMode == "worldcup") {
      for (const ContinentCoord& continent : cup.coords)
        fadeIn(*dot(continent.id));
    } else if (mapMode == "challenge") {
      ladderDots->_challengeDotMod->setVisible(true);
      // Copied now, so the delayed callbacks use the dot's position at this moment.
      const double x = ladderDots->_challengeDotMod->x(), y = ladderDots->_challengeDotMod->y();
      _clock.delayCall(
          [this, x, y] {
            // Endless, so it runs until stopAllParticleSystems is called by setupMode or dispose.
            Game::inst->particleManager->addBParticle(*map_mc, "smoke_punch_ground_top_vew_0", x + 70, y + 53,
                                                      engine::ParticleSystem::kEndless);
          },
          0.02);
      _clock.delayCall(
          [this, x, y] {
            Game::inst->particleManager->addBParticle(*map_mc, "kicksplash02", x + 70, y,
                                                      engine::ParticleSystem::kEndless);
          },
          0.03);
      // The two effects join the map at 0.02 and 0.03, so raising the dot at 0.04 puts it above
      // both.
      _clock.delayCall([this] { map_mc->setChildIndex(ladderDots->_challengeDotMod.get(), map_mc->numChildren() - 1); },
                       0.04);
      fadeIn(*ladderDots->_challengeDot);
    }
    return;
  }
  uiButton("btn_back").setVisible(true);
  // Inside a continent the challenge mode has no dots to show, only the back button.
  if (mapMode != "worldcup")
    return;
  // An id that is not a continent leaves all dots hidden.
  if (const auto found = cup.getCoordById(whatContinent); std::holds_alternative<ContinentCoord*>(found))
    for (const CupCoord& point : std::get<ContinentCoord*>(found)->levels)
      fadeIn(*dot(point.id));
}

void MapScene::setDotTouch(zembra::Movie& dot, bool isLevel, bool on) {
  // The key lets the listener be removed without keeping the function. Removing first means that
  // switching touch on twice still leaves one listener, so a tap is handled once.
  const engine::ListenerKey key{this, 100};
  dot.removeEventListener(engine::Event::TOUCH, key);
  if (!on)
    return;
  dot.addEventListener(engine::Event::TOUCH, key, [this, isLevel, &dot](engine::Event& event) {
    if (!releasedOn(event, dot))
      return;
    if (isLevel)
      onLevelDotButtonTriggered(dot);
    else
      onDotButtonTriggered(dot);
  });
}

void MapScene::onLevelDotButtonTriggered(zembra::Movie& dot) {
  cupPanel->openedFrom(std::static_pointer_cast<zembra::Movie>(dot.shared_from_this()));
  // The dot's name is the cup's id, given by buildDot.
  cupPanel->setupTorn(dot.name());
}

void MapScene::onDotButtonTriggered(zembra::Movie& dot) {
  // Copied out of the slot, so the delayed zoom does not depend on the dot still being there.
  const auto continent = std::any_cast<ContinentCoord>(dot.tmpObj);
  _clock.delayCall(
      [this, continent] {
        map_mc->centerZoomOn({continent.id, static_cast<double>(continent.x), static_cast<double>(continent.y)});
      },
      0.1);
}

void MapScene::mapTutorialStepAtLeaving() {
  tutorialSteps().onMapLeft();
}

// The close is posted to the main loop rather than done here, because the callers are touch
// handlers of this same scene and should return before it is torn down.
void MapScene::leaveTo(const std::string& scene) {
  engine::MainLoop::current().post(_clock.guard([scene] { Game::inst->closeScene(scene); }));
}

void MapScene::onBackButtonTriggered() {
  playSound("click");
  // The first continent is the fallback for when currentShowing is not a continent, as with kAll.
  // This needs at least one continent in the record.
  const ContinentCoord* continent = &_player->worldCup.coords.front();
  if (const auto found = _player->worldCup.getCoordById(currentShowing); std::holds_alternative<ContinentCoord*>(found))
    continent = std::get<ContinentCoord*>(found);
  map_mc->centerZoomOn({kAll, static_cast<double>(continent->x), static_cast<double>(continent->y)}, 0.75);
}

void MapScene::onLabButtonTriggered() {
  playSound("click");
  mapTutorialStepAtLeaving();
  Game::inst->_ui->showTutorialTip(false);
  leaveTo("WindowsScene");
}

void MapScene::onSwitchModeTriggered(const std::string& button) {
  Game::inst->_ui->showTutorialTip(false);
  playSound("refresh");
  setupMode(button);
}

// Runs at setup, after each mode switch and when challenges open. The keyed removal keeps these
// repeats from stacking listeners on a button.
void MapScene::addSwitchModeLisners() {
  for (const char* name : {"btn_world_cup", "btn_challenges"}) {
    zembra::Movie& button = uiButton(name);
    const engine::ListenerKey key{this, 300};
    button.removeEventListener(engine::Event::TOUCH, key);
    // While challenges are locked the button stays without a listener, so this method must be
    // called again once they open.
    if (std::string(name) == "btn_challenges" &&
        (!tutorial().challenges || _player->level < TutorialSteps::challengeLevel))
      continue;
    button.addEventListener(engine::Event::TOUCH, key, [this, &button, name](engine::Event& event) {
      if (pressCompleted(event, button))
        onSwitchModeTriggered(name);
    });
  }
}

// Accepts a button's name, a mode's own name or nothing. With nothing, the current mode is kept,
// or taken from gameVars if none has been set yet.
void MapScene::setupMode(const std::string& whatMode) {
  // Both buttons are deaf for 0.5, so a quick second tap cannot start another switch in the middle
  // of this one.
  for (const char* name : {"btn_world_cup", "btn_challenges"})
    uiButton(name).removeEventListener(engine::Event::TOUCH, {this, 300});
  _clock.delayCall([this] { addSwitchModeLisners(); }, 0.5);
  if (whatMode == "btn_world_cup")
    mapMode = "worldcup";
  else if (whatMode == "btn_challenges")
    mapMode = "challenge";
  else if (!whatMode.empty())
    mapMode = whatMode;
  else if (mapMode.empty())
    mapMode = Game::inst->gameVars.currentMode;
  Game::inst->gameVars.currentMode = mapMode;
  for (const char* name : {"btn_world_cup", "btn_challenges"})
    showButtonFrame(uiButton(name), false);
  zembra::Movie& mapMovie = static_cast<zembra::Movie&>(*map_mc->contents);
  movieIn(mapMovie, "animation").goTo(1).play();

  const bool worldCup = mapMode != "challenge";
  zembra::Movie& selected = uiButton(worldCup ? "btn_world_cup" : "btn_challenges");
  // Ends the endless effects of the previous mode, so it must come before the new ones are added.
  Game::inst->particleManager->stopAllParticleSystems();
  Game::inst->particleManager->addBurstParticle(*ui_mc, "hit_electric", selected.x() - 25, selected.y());
  Game::inst->particleManager->addBurstParticle(*ui_mc, worldCup ? "bluefire" : "redfire", selected.x() - 25,
                                                selected.y() - 25, 999999);
  ui_mc->setChildIndex(&selected, ui_mc->numChildren() - 1);
  showButtonFrame(selected, true);
  engine::DisplayObject& mapPicture = childIn(mapMovie, "map_bmp");

  if (!worldCup) {
    engine::ColorMatrixFilter hue;
    hue.adjustHue(0.85);
    mapPicture.setFilters({hue});
    const RankupState& rankup = Game::inst->gameVars.challenges.rankup;
    // Centres halfway between the ladder's point and the lab, so that the view leans to neither. A
    // ladder point of (200, 100) gives (400, 200). An unknown position falls back to the lab
    // itself.
    const engine::Point p = mapPoint(rankup.position).value_or(engine::Point{kLabX, kLabY});
    map_mc->centerZoomOn({kAll, (p.x + kLabX) / 2, (p.y + kLabY) / 2}, 0.65, 0.3, true);
    for (const auto& d : _dots)
      d->setVisible(false);
    // A rank fight's result waits in lastWonObj until this mode is set up, then is settled once
    // and emptied.
    ladderDots->settleLastFight();
    if (auto* badge = uiButton("btn_challenges").getChildByName("new_one"); badge && !tutorial().modchallenge)
      uiButton("btn_challenges").removeChild(badge, true);
    return;
  }

  mapPicture.setFilters({});
  uiButton("btn_back").setVisible(true);
  ladderDots->_challengeDot->setVisible(false);
  ladderDots->_challengeDotMod->setVisible(false);
  WonEvent& won = Game::inst->lastWonObj;
  const auto centre = [this] {
    const ContinentCoord* c = centreContinent();
    map_mc->centerZoomOn({c->id, static_cast<double>(c->x), static_cast<double>(c->y)});
  };
  if (won.won) {
    // Cleared at once, so that switching modes later does not play the same win again.
    won.won = false;
    if (won.what == "enemy") {
      _clock.delayCall(centre, 0.5);
      // The name is copied now because the panel opens only after a delay; with no selected
      // tournament it is empty.
      const std::string tournament =
          Game::inst->selectedTournament ? Game::inst->selectedTournament->tournament : std::string();
      // After a single enemy, unlocked may hold an index; -1 stands for none. For the other wins
      // it is read as the id of a dot.
      const int index = std::holds_alternative<int>(won.unlocked) ? std::get<int>(won.unlocked) : -1;
      _clock.delayCall([this, tournament, index] { cupPanel->setupTorn(tournament, true, index); }, 1);
      // Leaves before the tips and the badge below, so they do not compete with the cup panel
      // about to open.
      return;
    }
    const std::string unlocked =
        std::holds_alternative<std::string>(won.unlocked) ? std::get<std::string>(won.unlocked) : std::string();
    const bool isLevel = won.what == "level";
    // Only a cup win centres here. For a continent, showDotBgAndAddLisner does the zooming once
    // the lock has opened.
    if (isLevel)
      _clock.delayCall(centre, 0.5);
    if (dot(unlocked)) {
      // The dot is first put back to its locked look, so that the opening can be seen. The lock
      // starts to open at 1.2, and touch returns one step later, at 2.2.
      unlockDot(unlocked, isLevel, true);
      _clock.delayCall(
          [this, unlocked, isLevel] {
            unlockDot(unlocked, isLevel);
            playSound("openFinal");
          },
          1.2);
    }
  } else {
    _clock.delayCall(centre, 0.5);
  }

  // When both tips are due the later replaces the earlier.
  if (tutorialSteps().pvpTipDue(_player->level))
    Game::inst->_ui->showTutorialTip(true, text("tut_text"), text("tut_pvp"), 295 - Main::margin(), 265, "top-left");
  challengesTutorial();
  zembra::Movie& challenges = uiButton("btn_challenges");
  // Challenge mode takes this badge off without setting the flag, so it returns with the world cup
  // mode until modchallenge is set.
  if (!tutorial().modchallenge && _player->level >= TutorialSteps::challengeLevel &&
      !challenges.getChildByName("new_one")) {
    const engine::Rectangle box = challenges.getBounds(&challenges);
    addBadge(*_movieCreator, challenges, "new_one", box.x + box.width + 10, box.y + 10);
  }
}

void MapScene::challengesTutorial() {
  if (!tutorialSteps().challengesUnlock(_player->level))
    return;
  if (auto* restriction = uiButton("btn_challenges").getChildByName("restr_txt"))
    restriction->setVisible(false);
  Game::inst->_ui->showTutorialTip(true, text("tut_text"), text("tut_challenges"), 360, 230, "top-right");
  _clock.delayCall([this] { unlockChallenges(); }, 2);
}

void MapScene::unlockChallenges() {
  playSound("use");
  // The lock exists only if the button was locked when the buttons were built, hence the check.
  if (auto* lock = dynamic_cast<zembra::Movie*>(uiButton("btn_challenges").getChildByName("lock_mc")))
    lock->playTo(zembra::Movie::LAST_FRAME);
  addSwitchModeLisners();
}

// Has two uses: with lock set it closes the dot at once and turns its touch off; without it, it
// plays the opening and leaves the rest to showDotBgAndAddLisner. An unknown id does nothing.
void MapScene::unlockDot(const std::string& id, bool isLevel, bool lock) {
  zembra::Movie* target = dot(id);
  if (!target)
    return;
  zembra::Movie& lockMovie = movieIn(*target, "lock");
  if (lock) {
    setDotTouch(*target, isLevel, false);
    lockMovie.setVisible(true);
    lockMovie.goTo("idle").stop();
    show(movieIn(*target, "btn"), "bg", false);
    return;
  }
  lockMovie.playTo(zembra::Movie::LAST_FRAME);
  // The wait gives the lock time to open. The id is passed on instead of the pointer, so the dot
  // is looked up afresh when the delay ends.
  _clock.delayCall([this, id, isLevel] { showDotBgAndAddLisner(id, isLevel); }, 1);
}

void MapScene::showDotBgAndAddLisner(const std::string& id, bool isLevel) {
  zembra::Movie* target = dot(id);
  if (!target)
    return;
  // Touch comes back only here, so a dot cannot be tapped while its lock is still opening.
  setDotTouch(*target, isLevel, true);
  if (isLevel) {
    show(*target, "lock", false);
    show(movieIn(*target, "btn"), "bg", true);
    return;
  }
  const auto continent = std::any_cast<ContinentCoord>(target->tmpObj);
  _clock.delayCall(
      [this, continent] {
        map_mc->centerZoomOn({continent.id, static_cast<double>(continent.x), static_cast<double>(continent.y)});
      },
      0.5);
}

// May run before the library has arrived, so what setupMap creates is checked before it is used.
void MapScene::dispose() {
  if (Game::inst->particleManager)
    Game::inst->particleManager->stopAllParticleSystems();
  if (bgImg)
    bgImg->removeFromParent(true);
  if (up) {
    up->removeFromParent(true);
    up.reset();
  }
  up_mc.reset();
  if (map_mc) {
    map_mc->removeFromParent(true);
    map_mc.reset();
  }
  _dots.clear();
  ladderDots.reset();
  cupPanel.reset();
  // Disposed after the map, its dots and the cup panel are let go, because their movies and
  // pictures came from this library.
  if (_library) {
    _library->dispose();
    _library.reset();
  }
  _movieCreator.reset();
  if (trophyRoom) {
    trophyRoom->dispose();
    trophyRoom.reset();
  }
  Main::removeAsset(*Game::assets, "map");
  Scene::dispose();
}

} // namespace scenes

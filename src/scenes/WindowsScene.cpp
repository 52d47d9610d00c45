/*
 * Builds the lab around the selected creature in stages that depend on loading. The lab and
 * creature select windows are set up from the "windows" library first; the creature's own library
 * is then loaded, and its callback places the creature and goes on to the monitor and genes. An
 * interstitial may interrupt that last stage, which is then entered again from the start. The
 * button handlers move between the windows or leave the scene, and LabTutorial decides which tips
 * accompany each step.
 */
#include "scenes/WindowsScene.h"

#include "game/Game.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/LabTutorial.h"
#include "model/creatures/PlayableCreature.h"
#include "scenes/LabButtons.h"
#include "scenes/MutationStation.h"
#include "scenes/StatsMonitor.h"
#include "ui/Ui.h"
#include "utils/MovieCreator.h"
#include "zembra/display/Movie.h"

namespace scenes {

namespace {

struct LabCaption {
  const char* button;
  const char* textKey;
  const char* color;
  double tilt;
};

// These captions are added only when the language is not "eng".
const LabCaption kLabCaptions[] = {
    {"btn_back", "btn_back", "orange", -5},
    {"btn_shop", "btn_shop", "blue", 4.5},
    {"btn_genes", "btn_genes", "pink", 6},
    {"btn_play", "btn_play", "green", -5},
};
const LabCaption kAnimalsCaption = {"btn", "btn_selectyouranimal", "whiteblue", 3.5};

} // namespace

WindowsScene::WindowsScene() : Laboratory("background", "main_menu", "menu_genes") {}

WindowsScene::~WindowsScene() = default;

void WindowsScene::init() {
  // The name must be set before the base class starts, since setupLab and the library load in
  // setupWindows both read it.
  playerCreature = Game::inst->selectedChar;
  Laboratory::init();
}

void WindowsScene::setupWindows(std::shared_ptr<zembra::Library> library) {
  createWindows(std::move(library));
  charSelect_mc = _movieCreator->createMovie("menu_select_animals");
  charSelect_mc->setName("charSelect_mc");
  setupLab();
  setupCharSelect();
  CreaturesManager::inst->loadCreatureLibrary(setupStep("assets/windows.zip", [this] { setupCreature(); }), -1,
                                              playerCreature);
}

// Runs once the creature's library is there. The stats are calculated before the creature is
// placed and the monitor is built, because setupMonitor reads its values straight from the player.
void WindowsScene::setupCreature() {
  takePlayer();
  _player->calculateStats();
  placePlayer();
  showWindow("lab");
  continueSetupCreature();
}

void WindowsScene::continueSetupCreature() {
  if (interstitialFirst())
    return;
  // The ads front may run its continuation on a lab already set up: what is built once is then only refreshed.
  if (!monitor_) {
    setupMonitor();
    setupGenes();
  } else {
    hideTutorialTip();
    updateGenes();
  }
  // This has to follow the branch above, as it uses monitor_ without a test. It also shows the
  // StationDone tips, so on entry those are requested before the Entry tips.
  mutationComplete();
  setupDone();
  showLabTips(LabTipMoment::Entry);
}

zembra::Movie& WindowsScene::openWindow(const std::string& what) {
  if (what != "charSelect")
    return Laboratory::openWindow(what);
  charSelect_mc_visible = true;
  Game::inst->doAds("bannerVisibleFalse");
  return *charSelect_mc;
}

// The flag behind isCharSelectOpen falls only when the closed window is the creature select
// itself, told by its address.
void WindowsScene::closeWindow(zembra::Movie& window) {
  Laboratory::closeWindow(window);
  if (&window == charSelect_mc.get())
    charSelect_mc_visible = false;
}

void WindowsScene::windowShow(const std::string& what) {
  if (what == "genes")
    genesShow();
  else if (what == "charSelect")
    charSelectShow();
  else
    labShow();
}

void WindowsScene::setupLab() {
  zembra::Movie& animals = childMovie(*lab_mc, "animals");
  if (Game::inst->gameVars.language != "eng") {
    for (const LabCaption& caption : kLabCaptions)
      addCaption(childMovie(*lab_mc, caption.button), caption.textKey, caption.color, caption.tilt);
    addCaption(childMovie(animals, kAnimalsCaption.button), kAnimalsCaption.textKey, kAnimalsCaption.color,
               kAnimalsCaption.tilt);
  }
  pressButton(childMovie(*lab_mc, "btn_back"), "click", [this] { closeLater("mainMenu"); });
  pressButton(childMovie(*lab_mc, "btn_shop"), "click", [this] {
    hideTutorialTip();
    // When onShop answers true for the current progress, the shop opens on "stimpack"; otherwise
    // it opens plainly.
    if (LabTutorial(Game::inst->gameVars.tutorial).onShop(progress()))
      Game::inst->_ui->showShop("lab", true, "stimpack");
    else
      Game::inst->_ui->showShop("lab");
  });
  pressButton(childMovie(*lab_mc, "btn_genes"), "click", [this] {
    showWindow("genes", true);
    showLabTips(LabTipMoment::GenesPressed);
  });
  pressButton(childMovie(*lab_mc, "btn_play"), "click", [this] {
    LabTutorial(Game::inst->gameVars.tutorial).onPlay();
    closeLater("MapScene");
  });
  pressButton(childMovie(animals, "btn"), "open", [this, &animals] {
    const TutorialFlags& flags = Game::inst->gameVars.tutorial;
    // The badge is removed under the same condition that adds it below: at least one of the two
    // new animals has not been seen.
    if (!flags.newrat || !flags.newturtle)
      removeNamed(animals, "new_one");
    showWindow("charSelect", true);
  });

  showLabel(childMovie(animals, "animal"), playerCreature);
  const TutorialFlags& flags = Game::inst->gameVars.tutorial;
  // The name test keeps a second badge from being laid over one that is already there.
  if ((!flags.newrat || !flags.newturtle) && !animals.getChildByName("new_one"))
    addBadge(*_movieCreator, animals, "new_one", 60, 90);
  lab_mc->getChildByName("news")->setVisible(false);
}

void WindowsScene::labShow() {
  checkNewButton();
}

void WindowsScene::setupMonitor() {
  monitor_ = std::make_unique<StatsMonitor>(childMovie(*lab_mc, "monitor"), *_movieCreator, _clock);
  monitor_->setupMonitor(StatsMonitor::levelOf(*_player), StatsMonitor::valuesOf(*_player));
}

// A continent counts as open when the first level of its tournament is unlocked. Only indices 1
// and 2 are asked; index 0 plays no part in the tips.
LabProgress WindowsScene::progress() const {
  const auto firstCupOpen = [this](std::size_t continent) {
    return !_player->worldCup.tournament.at(continent).levels.at(0).locked;
  };
  return {firstCupOpen(1), firstCupOpen(2), actions().allEnabled()};
}

void WindowsScene::showLabTips(LabTipMoment moment) {
  const Text& txt = *Game::inst->_txt;
  for (const LabTip* tip : LabTutorial(Game::inst->gameVars.tutorial).tipsAt(moment, progress())) {
    double x = tip->x;
    double y = tip->y;
    // A tip with a button is placed relative to it, so an offset of 10, -50 on a button at 300,
    // 400 lands at 310, 350. Without a button the offsets are the position itself.
    if (tip->button) {
      const zembra::Movie& button = childMovie(*lab_mc, tip->button);
      x += button.x();
      y += button.y();
    }
    showTutorialTip(txt.text(tip->text) + (tip->moreText ? txt.text(tip->moreText) : ""), x, y, tip->arrow, tip->delay);
  }
}

// Redraws the creature from its current look and recalculates the stats before the monitor reads
// them; the other way round the monitor would show the old values.
void WindowsScene::mutationComplete() {
  MutationStation::wearLook(*_player_movie, _player->look, true);
  station_->rise();
  _player->calculateStats();
  monitor_->updateMonitor(StatsMonitor::valuesOf(*_player));
  showLabTips(LabTipMoment::StationDone);
}

void WindowsScene::disposeOwn() {
  // The window is null when the scene closes before setupWindows has created it.
  if (charSelect_mc) {
    charSelect_mc->removeFromParent(true);
    charSelect_mc.reset();
  }
}

} // namespace scenes

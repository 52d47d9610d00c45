#include "scenes/WindowsScene.h"

#include "engine/assets/AssetManager.h"
#include "engine/core/MainLoop.h"
#include "game/CustomCaption.h"
#include "game/Game.h"
#include "game/Main.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/LabTutorial.h"
#include "model/creatures/PlayableCreature.h"
#include "particles/ParticleManager.h"
#include "scenes/LabButtons.h"
#include "scenes/MutationStation.h"
#include "scenes/StatsMonitor.h"
#include "sound/SoundManager.h"
#include "ui/Ui.h"
#include "ui/Up.h"
#include "utils/MovieCreator.h"
#include "zembra/display/Library.h"
#include "zembra/display/LibraryLoader.h"
#include "zembra/display/Movie.h"
#include "zembra/executor/Future.h"

namespace scenes {

namespace {

constexpr double kBackgroundX = -400;
constexpr double kCreatureX = 140;
constexpr double kCreatureY = 410;
constexpr double kCreatureScale = 0.7;

struct LabCaption {
  const char* button;
  const char* textKey;
  const char* color;
  double tilt;
};

const LabCaption kLabCaptions[] = {
    {"btn_back", "btn_back", "orange", -5},
    {"btn_shop", "btn_shop", "blue", 4.5},
    {"btn_genes", "btn_genes", "pink", 6},
    {"btn_play", "btn_play", "green", -5},
};
const LabCaption kAnimalsCaption = {"btn", "btn_selectyouranimal", "whiteblue", 3.5};

} // namespace

WindowsScene::WindowsScene() {
  // The tree adopts children only into an object a shared_ptr owns, so the scene builds itself once placed.
  const engine::ListenerKey key{this, 0};
  addEventListener(engine::Event::ADDED, key, [this, key](engine::Event& e) {
    if (e.target() != this)
      return;
    removeEventListener(engine::Event::ADDED, key);
    init();
  });
}

WindowsScene::~WindowsScene() = default;

void WindowsScene::init() {
  Game::inst->showLoading(0);
  playerCreature = Game::inst->selectedChar;
  bgImg = Game::picture("background");
  bgImg->setX(kBackgroundX);
  addChild(bgImg);
  loadWindows();
}

void WindowsScene::loadWindows() {
  const auto bytes = Game::assets->getByteArray("windows");
  if (!bytes) {
    Game::inst->showLoadFailure("assets/windows.zip");
    return;
  }
  future_ = zembra::LibraryLoader::loadBytes(*bytes);
  future_->succeeded().connect(setupStep("assets/windows.zip", [this](const std::any& value) {
    setupWindows(std::any_cast<std::shared_ptr<zembra::Library>>(value));
  }));
  future_->failed().connect(
      _clock.guard([](const std::exception_ptr& error) { Game::inst->showLoadFailure("assets/windows.zip", error); }));
}

void WindowsScene::setupWindows(std::shared_ptr<zembra::Library> library) {
  library_ = std::move(library);
  _movieCreator = std::make_unique<MovieCreator>(library_, &_clock.juggler());
  up_mc = _movieCreator->createMovie("main_menu_up");
  up_mc->setName("up_mc");
  up = Up::over(up_mc);
  lab_mc = _movieCreator->createMovie("main_menu");
  lab_mc->setName("lab_mc");
  genes_mc = _movieCreator->createMovie("menu_genes");
  genes_mc->setName("genes_mc");
  charSelect_mc = _movieCreator->createMovie("menu_select_animals");
  charSelect_mc->setName("charSelect_mc");
  setupLab();
  setupCharSelect();
  CreaturesManager::inst->loadCreatureLibrary(setupStep("assets/windows.zip", [this] { setupCreature(); }), -1,
                                              playerCreature);
}

void WindowsScene::setupCreature() {
  _player = dynamic_cast<PlayableCreature*>(CreaturesManager::inst->getInst(playerCreature));
  if (!_player)
    throw std::runtime_error("no playable creature " + playerCreature);
  _player->calculateStats();
  _playerMovieCreator = std::make_unique<MovieCreator>(_player->_library, &_clock.juggler());
  _player_movie = _playerMovieCreator->createMovie("char_mc");
  _player_movie->setName("char_mc");
  _player_movie->setPosition(kCreatureX, kCreatureY);
  _player_movie->setScale(kCreatureScale);
  station_->station().addChild(_player_movie);
  station_->lidOnTop();
  showWindow("lab");
  continueSetupCreature();
}

void WindowsScene::continueSetupCreature() {
  Game& game = *Game::inst;
  if (game.showInterstAdsAfterLoadingComplete) {
    game.showInterstAdsAfterLoadingComplete = false;
    game.doAds("showInterstitial", "windows-continueSetupCreature");
    return;
  }
  // The ads front may run its continuation on a lab already set up: what is built once is then only refreshed.
  if (!monitor_) {
    setupMonitor();
    setupGenes();
  } else {
    hideTutorialTip();
    updateGenes();
  }
  mutationComplete();
  game.nowPlaying = true;
  game.showLoading(1);
  Game::soundManager->playSound("menu");
  showLabTips(LabTipMoment::Entry);
}

void WindowsScene::showWindow(const std::string& what, bool setVisiblityToFalse) {
  if (setVisiblityToFalse) {
    hideTutorialTip();
    if (currentWindow) {
      currentWindow->setVisible(false);
      if (currentWindow == genes_mc.get())
        genes_mc_visible = false;
      if (currentWindow == charSelect_mc.get())
        charSelect_mc_visible = false;
    }
  }
  zembra::Movie* window = lab_mc.get();
  if (what == "genes") {
    genes_mc_visible = true;
    Game::inst->doAds("bannerVisibleFalse");
    window = genes_mc.get();
  } else if (what == "charSelect") {
    charSelect_mc_visible = true;
    Game::inst->doAds("bannerVisibleFalse");
    window = charSelect_mc.get();
  } else {
    Game::inst->doAds("bannerVisibleTrue");
  }
  currentWindow = window;
  window->setVisible(true);
  if (what == "genes")
    genesShow();
  else if (what == "charSelect")
    charSelectShow();
  else
    labShow();
  addChild(window->shared_from_this());
  addChild(up);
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
    if (!flags.newrat || !flags.newturtle)
      removeNamed(animals, "new_one");
    showWindow("charSelect", true);
  });

  showLabel(childMovie(animals, "animal"), playerCreature);
  const TutorialFlags& flags = Game::inst->gameVars.tutorial;
  if ((!flags.newrat || !flags.newturtle) && !animals.getChildByName("new_one"))
    addBadge(*_movieCreator, animals, "new_one", 60, 90);
  lab_mc->getChildByName("news")->setVisible(false);
  station_ =
      std::make_unique<MutationStation>(childMovie(*lab_mc, "dog_station"), _clock, Game::inst->cosmeticRandom());
}

void WindowsScene::labShow() {
  checkNewButton();
}

void WindowsScene::setupMonitor() {
  monitor_ = std::make_unique<StatsMonitor>(childMovie(*lab_mc, "monitor"), *_movieCreator, _clock);
  monitor_->setupMonitor(StatsMonitor::levelOf(*_player), StatsMonitor::valuesOf(*_player));
}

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
    if (tip->button) {
      const zembra::Movie& button = childMovie(*lab_mc, tip->button);
      x += button.x();
      y += button.y();
    }
    showTutorialTip(txt.text(tip->text) + (tip->moreText ? txt.text(tip->moreText) : ""), x, y, tip->arrow, tip->delay);
  }
}

void WindowsScene::showTutorialTip(const std::string& txt, double x, double y, const std::string& arrowPosition,
                                   double delay) {
  auto show = [txt, x, y, arrowPosition] {
    Game::inst->_ui->showTutorialTip(true, Game::inst->_txt->text("tut_text"), txt, x, y, arrowPosition);
  };
  if (delay == 0)
    show();
  else
    pendingTips_.push_back(_clock.delayCall(show, delay));
}

void WindowsScene::hideTutorialTip() {
  for (const std::uint32_t id : pendingTips_)
    _clock.juggler().removeByID(id);
  pendingTips_.clear();
  Game::inst->_ui->showTutorialTip(false);
}

void WindowsScene::mutateCreature() {
  monitor_->turnOffMonitor();
  station_->mutateCreature([this] { mutationComplete(); });
}

void WindowsScene::mutationComplete() {
  MutationStation::wearLook(*_player_movie, _player->look, true);
  station_->rise();
  _player->calculateStats();
  monitor_->updateMonitor(StatsMonitor::valuesOf(*_player));
  showLabTips(LabTipMoment::StationDone);
}

void WindowsScene::closeLater(const std::string& showWhatScene) {
  engine::MainLoop::current().post(_clock.guard([showWhatScene] { Game::inst->closeScene(showWhatScene); }));
}

void WindowsScene::dispose() {
  Game::inst->particleManager->stopAllParticleSystems();
  // Nothing scheduled by the lab (wobbles, the station, the noise, a library still loading) acts after this.
  _clock.dispose();
  if (bgImg)
    bgImg->removeFromParent(true);
  if (up)
    up->removeFromParent(true);
  for (auto* window : {&lab_mc, &genes_mc, &charSelect_mc})
    if (*window) {
      (*window)->removeFromParent(true);
      window->reset();
    }
  currentWindow = nullptr;
  _player_movie.reset();
  station_.reset();
  monitor_.reset();
  if (library_)
    library_->dispose();
  _movieCreator.reset();
  _playerMovieCreator.reset();
  if (_player)
    _player->disposeLibrary();
  _player = nullptr;
  Main::removeAsset(*Game::assets, "windows");
  Scene::dispose();
}

} // namespace scenes

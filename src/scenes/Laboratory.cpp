#include "scenes/Laboratory.h"

#include "engine/assets/AssetManager.h"
#include "engine/core/MainLoop.h"
#include "game/Game.h"
#include "game/Main.h"
#include "model/creatures/CreaturesManager.h"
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

} // namespace

Laboratory::Laboratory(std::string background, std::string labWindow, std::string genesWindow)
    : background_(std::move(background)), labWindow_(std::move(labWindow)), genesWindow_(std::move(genesWindow)) {
  const engine::ListenerKey key{this, 0};
  addEventListener(engine::Event::ADDED, key, [this, key](engine::Event& e) {
    if (e.target() != this)
      return;
    removeEventListener(engine::Event::ADDED, key);
    init();
  });
}

Laboratory::~Laboratory() = default;

void Laboratory::init() {
  Game::inst->showLoading(0);
  bgImg = Game::picture(background_);
  bgImg->setX(kBackgroundX);
  addChild(bgImg);
  loadWindows();
}

void Laboratory::loadWindows() {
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

void Laboratory::createWindows(std::shared_ptr<zembra::Library> library) {
  library_ = std::move(library);
  _movieCreator = std::make_unique<MovieCreator>(library_, &_clock.juggler());
  up_mc = _movieCreator->createMovie("main_menu_up");
  up_mc->setName("up_mc");
  up = Up::over(up_mc);
  lab_mc = _movieCreator->createMovie(labWindow_);
  lab_mc->setName("lab_mc");
  genes_mc = _movieCreator->createMovie(genesWindow_);
  genes_mc->setName("genes_mc");
  station_ =
      std::make_unique<MutationStation>(childMovie(*lab_mc, "dog_station"), _clock, Game::inst->cosmeticRandom());
}

void Laboratory::takePlayer() {
  _player = dynamic_cast<PlayableCreature*>(CreaturesManager::inst->getInst(playerCreature));
  if (!_player)
    throw std::runtime_error("no playable creature " + playerCreature);
  _playerMovieCreator = std::make_unique<MovieCreator>(_player->_library, &_clock.juggler());
}

void Laboratory::placePlayer() {
  _player_movie = _playerMovieCreator->createMovie("char_mc");
  _player_movie->setName("char_mc");
  _player_movie->setPosition(kCreatureX, kCreatureY);
  _player_movie->setScale(kCreatureScale);
  station_->station().addChild(_player_movie);
  station_->lidOnTop();
}

bool Laboratory::interstitialFirst() {
  Game& game = *Game::inst;
  if (!game.showInterstAdsAfterLoadingComplete)
    return false;
  game.showInterstAdsAfterLoadingComplete = false;
  game.doAds("showInterstitial", "windows-continueSetupCreature");
  return true;
}

void Laboratory::setupDone() {
  Game::inst->nowPlaying = true;
  Game::inst->showLoading(1);
  Game::soundManager->playSound("menu");
}

void Laboratory::showWindow(const std::string& what, bool setVisiblityToFalse) {
  if (setVisiblityToFalse) {
    hideTutorialTip();
    if (currentWindow)
      closeWindow(*currentWindow);
  }
  zembra::Movie& window = openWindow(what);
  currentWindow = &window;
  window.setVisible(true);
  windowShow(what);
  addChild(window.shared_from_this());
  addChild(up);
}

zembra::Movie& Laboratory::openWindow(const std::string& what) {
  if (what == "genes") {
    genes_mc_visible = true;
    Game::inst->doAds("bannerVisibleFalse");
    return *genes_mc;
  }
  Game::inst->doAds("bannerVisibleTrue");
  return *lab_mc;
}

void Laboratory::closeWindow(zembra::Movie& window) {
  window.setVisible(false);
  if (&window == genes_mc.get())
    genes_mc_visible = false;
}

void Laboratory::mutateCreature() {
  monitor_->turnOffMonitor();
  station_->mutateCreature([this] { mutationComplete(); });
}

void Laboratory::showTutorialTip(const std::string& txt, double x, double y, const std::string& arrowPosition,
                                 double delay) {
  auto show = [txt, x, y, arrowPosition] {
    Game::inst->_ui->showTutorialTip(true, Game::inst->_txt->text("tut_text"), txt, x, y, arrowPosition);
  };
  if (delay == 0)
    show();
  else
    pendingTips_.push_back(_clock.delayCall(show, delay));
}

void Laboratory::hideTutorialTip() {
  for (const std::uint32_t id : pendingTips_)
    _clock.juggler().removeByID(id);
  pendingTips_.clear();
  Game::inst->_ui->showTutorialTip(false);
}

void Laboratory::closeLater(const std::string& showWhatScene) {
  engine::MainLoop::current().post(_clock.guard([showWhatScene] { Game::inst->closeScene(showWhatScene); }));
}

void Laboratory::dispose() {
  Game::inst->particleManager->stopAllParticleSystems();
  // Nothing scheduled by the lab (wobbles, drags, the station, the noise, a library still loading) acts after this.
  _clock.dispose();
  disposeOwn();
  if (bgImg)
    bgImg->removeFromParent(true);
  if (up)
    up->removeFromParent(true);
  for (auto* window : {&lab_mc, &genes_mc})
    if (*window) {
      (*window)->removeFromParent(true);
      window->reset();
    }
  currentWindow = nullptr;
  _player_movie.reset();
  station_.reset();
  monitor_.reset();
  geneInfo_.reset();
  if (library_)
    library_->dispose();
  _movieCreator.reset();
  _playerMovieCreator.reset();
  if (_player) {
    // The mod lab's base animal is also the player's creature of that kind: it leaves with its own stats.
    _player->calculateStats();
    _player->disposeLibrary();
  }
  _player = nullptr;
  Main::removeAsset(*Game::assets, "windows");
  Scene::dispose();
}

} // namespace scenes

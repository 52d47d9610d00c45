/*
 * Takes the game through start-up, switches between the title and the scenes, and passes on calls
 * for ads, analytics and platform services. Start-up is a chain of callbacks: start,
 * creatureLoaded, uiLoaded and, after a delay, uiLoadedAndDelayed, which shows the title. A switch
 * runs closeScene, showScene, the archive's load and doShowScene, and the last steps do nothing
 * while mCurrentScene is still set. A loading overlay covers the waits, and a failed load leads
 * back to the title with an error dialog.
 */
#include "game/Game.h"

#include "engine/assets/AssetManager.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Trace.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Platform.h"
#include "game/GameAdsHost.h"
#include "game/GamePvpHost.h"
#include "game/Languages.h"
#include "game/Main.h"
#include "game/MainMenu.h"
#include "model/creatures/CreaturesManager.h"
#include "online/MobileAdsAndInapps.h"
#include "online/PlatformServices.h"
#include "particles/ParticleManager.h"
#include "scenes/BattleScene.h"
#include "scenes/IntroScene.h"
#include "scenes/MapScene.h"
#include "scenes/WindowsModScene.h"
#include "scenes/WindowsScene.h"
#include "sound/SoundManager.h"
#include "texts/Text_eng.h"
#include "ui/Ui.h"

#include <iterator>
#include <string_view>

Game* Game::inst = nullptr;
// Not owned: start stores the address of the caller's manager, which must outlive its use here.
engine::AssetManager* Game::assets = nullptr;
std::unique_ptr<SoundManager> Game::soundManager;

namespace {

// The five scenes by full name, with what the switch does for each.
struct SceneRow {
  const char* name;
  const char* archive;
  const char* screen; // the analytics screen view; none for the intro
  bool banner;
  bool energyClock;
  std::shared_ptr<scenes::Scene> (*make)();
};

template <typename T> std::shared_ptr<scenes::Scene> makeScene() {
  return std::make_shared<T>();
}

const SceneRow sceneRows[] = {
    {"scenes::MapScene", "assets/map.zip", "map", true, true, makeScene<scenes::MapScene>},
    {"scenes::WindowsScene", "assets/windows.zip", "lab", true, true, makeScene<scenes::WindowsScene>},
    {"scenes::WindowsModScene", "assets/windows.zip", "mod-lab", true, true, makeScene<scenes::WindowsModScene>},
    {"scenes::BattleScene", "assets/menu_ingame.zip", "battle", false, false, makeScene<scenes::BattleScene>},
    {"scenes::IntroScene", "assets/intro.zip", nullptr, false, true, makeScene<scenes::IntroScene>},
};

// Null for a name outside the table; the name must carry its "scenes::" prefix.
const SceneRow* sceneRow(const std::string& name) {
  for (const auto& row : sceneRows)
    if (name == row.name)
      return &row;
  return nullptr;
}

constexpr const char* kBattle = "scenes::BattleScene";
constexpr const char* kHomeAds = "homeAds_sp";

// Calls whose failure the lifecycle and the back key ignore, so that the rest of the step still runs; the trace
// keeps what was dropped.
template <typename Fn> void ignoringFailure(std::string_view what, Fn fn) {
  // Stops at the first exception, so what follows it inside fn is skipped, while the caller goes
  // on.
  try {
    fn();
  } catch (const std::exception& error) {
    engine::trace(std::string(what) + " failed, ignored: " + error.what());
  }
}

} // namespace

Game::Game() : _txt(std::make_unique<Text_eng>()) {
  inst = this;
  LibrarySource::setCurrent(&_librarySource);
  // The host comes before the match, which is constructed with a reference to it.
  _pvpHost = std::make_unique<GamePvpHost>(*this);
  _pvpMatch = std::make_unique<PvpMatch>(appWarp, *_pvpHost, _logicRandom);
  appWarp.pauseFunc = [this](bool pause) { _pvpMatch->pauseGameConnection(pause); };
}

Game::~Game() {
  // Pending delayed calls capture this object, so the clock goes first.
  _clock.dispose();
  if (LibrarySource::current() == &_librarySource)
    LibrarySource::setCurrent(nullptr);
  // If another Game has since become the current one, the shared pointers and sounds are its own
  // and stay.
  if (inst == this) {
    inst = nullptr;
    soundManager.reset();
    assets = nullptr;
  }
}

std::shared_ptr<engine::DisplayObject> Game::picture(const std::string& name, const std::string& standIn) {
  for (const std::string& candidate : {name, standIn}) {
    if (candidate.empty())
      continue;
    if (auto texture = assets ? assets->getTexture(candidate) : nullptr)
      return std::make_shared<engine::Image>(texture);
    engine::trace("Missing picture \"" + candidate + "\": no file " + candidate + ".png or " + candidate +
                  ".jpg in assets/textures");
  }
  return std::make_shared<engine::Sprite>();
}

void Game::start(engine::AssetManager& assets) {
  Game::assets = &assets;
  engine::Services& services = engine::Engine::current()->services();
  // The ads object takes a reference to this host, so the host is made first.
  _adsHost = std::make_unique<GameAdsHost>(*this);
  _ads = std::make_unique<MobileAdsAndInapps>(*_adsHost, services.platform, houseAdsFeed);
  particleManager = std::make_unique<ParticleManager>(assets, services.loop.juggler(), _cosmeticRandom, gameVars);
  soundManager = std::make_unique<SoundManager>(services.audio, _cosmeticRandom, gameVars, services.loop);

  _loading = std::make_shared<engine::Sprite>();
  _loading->setName("loading");
  _loading->setPosition(-400 + Main::inst->mX, 0);
  _loading->addChild(picture("loading_background"));
  const struct {
    const char* name;
    double x;
  } dots[] = {{"dot1", 789}, {"dot2", 797.5}, {"dot3", 805.5}};
  for (const auto& d : dots) {
    auto dot = std::make_shared<engine::Quad>(6, 5, 0xFFFFFF);
    dot->setName(d.name);
    dot->setPosition(d.x, 396);
    // Hidden until startBlink flashes the dots by their names.
    dot->setAlpha(0);
    _loading->addChild(dot);
  }
  // The overlay must exist before the creatures load, since their progress is reported through
  // showLoading, which returns at once without it.
  addChild(_loading);

  creaturesManager = std::make_unique<CreaturesManager>(
      _logicRandom, [this](double ratio) { showLoading(ratio); }, [this] { creatureLoaded(); });
  soundManager->init(assets);
}

void Game::creatureLoaded() {
  _ui = std::make_shared<Ui>(shopItems, [this] { uiLoaded(); });
}

void Game::uiLoaded() {
  // A failure here must not stop start-up, as reading the save record comes next. A code with no
  // matching language leaves the current one in place.
  ignoringFailure("The device's language", [this] {
    const std::string code = engine::Engine::current()->services().platform.languageCode();
    engine::trace("language: " + code);
    if (const auto id = languageOfDevice(code))
      gameVars.language = *id;
  });
  gameVars.lastLocalTime = engine::MainLoop::current().timeMs();
  readSaveRecord();
  _clock.delayCall([this] { uiLoadedAndDelayed(); }, 2);
  loginInServices();
}

void Game::uiLoadedAndDelayed() {
  // A ratio of 1 takes the overlay away before the title appears.
  showLoading(1);
  soundManager->updateSounds();
  initTrack();
  showMainMenu();
  doAds("preloadInterstitial");
  // -1 means the first lab visit is over or inactive; otherwise the banner is requested and hidden
  // at once.
  if (gameVars.tutorial.lab_new == -1) {
    _ads->showHomeAds(true);
  } else {
    doAds("showBanner");
    doAds("bannerVisibleFalse");
  }
}

// Exactly 0 puts the overlay up and exactly 1 removes it. A ratio between them, such as 0.5, only
// lifts the home ads back to the top.
void Game::showLoading(double ratio, const std::string& txt) {
  if (!_loading)
    return;
  if (ratio == 0) {
    for (const char* name : {"dot1", "dot2", "dot3"})
      _loading->getChildByName(name)->setAlpha(0);
    addChild(_loading);
    // _blink says that blinking is wanted, _blinkRunning that a round is under way. If a new load
    // begins before the old round has ended, that round carries on, and no second chain of delayed
    // calls starts beside it.
    if (!_blink) {
      _blink = true;
      if (!_blinkRunning)
        startBlink();
    }
  } else if (ratio == 1) {
    // Only the wish is cleared; the round under way ends by itself and then sees that it must not
    // repeat.
    _blink = false;
    removeChild(_loading.get());
  }
  if (auto* homeAds = getChildByName(kHomeAds))
    setChildIndex(homeAds, numChildren() - 1);
}

// Plays one round: the dots light up at 0, 0.4 and 0.9, each fading over 0.5, and at 1.4 the round
// repeats if _blink is still set.
void Game::startBlink() {
  _blinkRunning = true;
  const auto flash = [this](const char* name, double fadeDelay) {
    const auto dot = _loading->childByName(name);
    dot->setAlpha(1);
    engine::TweenProps fade;
    fade.alpha = 0;
    fade.delay = fadeDelay;
    _clock.tween(dot, 0.5, fade);
  };
  flash("dot1", 0);
  // The delayed calls run after this method has returned, so they hold their own copy of flash.
  _clock.delayCall([flash] { flash("dot2", 0.01); }, 0.4);
  _clock.delayCall([flash] { flash("dot3", 0.01); }, 0.9);
  _clock.delayCall(
      [this] {
        _blinkRunning = false;
        if (_blink)
          startBlink();
        else
          engine::trace("stop loading ani");
      },
      1.4);
}

void Game::showScene(const std::string& name) {
  // The old scene must be closed first, or the request is dropped.
  if (mCurrentScene)
    return;
  const SceneRow* row = sceneRow(name);
  if (!row) {
    engine::trace("no scene " + name);
    return;
  }
  if (_loading)
    addChild(_loading);
  if (name == kBattle)
    if (auto* homeAds = getChildByName(kHomeAds))
      setChildIndex(homeAds, numChildren() - 1);
  // The name goes along with the load so that the callback knows which scene to make.
  Main::loadAsset(
      *assets, row->archive, [this](const std::string& scene) { doShowScene(scene); }, name);
  if (row->screen)
    trackScreen(row->screen);
}

void Game::doShowScene(const std::string& name) {
  // Tested again because two requests can be waiting for their archives; the first to arrive makes
  // its scene and the later one is dropped.
  if (mCurrentScene)
    return;
  // The row is used without a null test, because showScene starts a load only for names in the
  // table.
  const SceneRow* row = sceneRow(name);
  // If the constructor throws, mCurrentScene stays empty and the title has not yet been removed,
  // so the failure path can simply show it again.
  try {
    mCurrentScene = row->make();
  } catch (const std::exception&) {
    showLoadFailure(row->archive, std::current_exception());
    return;
  }
  if (mMainMenu) {
    mMainMenu->removeFromParent(true);
    mMainMenu.reset();
  }
  mCurrentScene->setX(Main::inst->mX);
  // Adding order is stacking order: scene, pause button, then the overlay, which has to cover both
  // until loading is reported as done.
  addChild(mCurrentScene);
  uiAddPauseBtn(name);
  currentShowingScene = name;
  if (_loading)
    addChild(_loading);
  // For the battle row this hides the banner, and the next line turns the energy clock off.
  doAds(row->banner ? "bannerVisibleTrue" : "bannerVisibleFalse");
  enableTimer(row->energyClock);
  if (name == kBattle)
    if (auto* homeAds = getChildByName(kHomeAds))
      setChildIndex(homeAds, numChildren() - 1);
}

void Game::showMainMenu() {
  doAds("bannerVisibleTrue");
  currentShowingScene = "mainMenu";
  goGC();
  // The title is kept if it is still there, as after a load that failed before any scene was made.
  if (!mMainMenu)
    mMainMenu = std::make_shared<MainMenu>();
  mMainMenu->setX(Main::inst->mX);
  addChild(mMainMenu);
  mMainMenu->addParticals();
  uiAddPauseBtn();
  // A dialog shown during start-up (the unreadable record, a failed save) stays above the title until answered.
  if (_ui)
    _ui->raiseYesNo();
  trackScreen("main_menu");
}

void Game::closeScene(const std::string& showWhatScene) {
  // From the pause menu while an archive loads there is no scene yet; the rest of the switch still runs.
  if (mCurrentScene) {
    // Moving the pointer out empties mCurrentScene before disposal, which also lets showScene
    // below pass its guard. The local copy keeps the scene alive until dispose has run.
    const auto scene = std::move(mCurrentScene);
    removeChild(scene.get());
    scene->dispose();
  }
  uiHideTutorialTip();
  goGC();
  // Callers give the short name: "MapScene" becomes "scenes::MapScene", while "no" closes the
  // scene and shows nothing in its place.
  if (showWhatScene == "mainMenu")
    showMainMenu();
  else if (showWhatScene != "no")
    showScene("scenes::" + showWhatScene);
}

void Game::showLoadFailure(const std::string& file, const std::exception_ptr& error) {
  std::string reason;
  // An exception pointer cannot be read directly, so it is thrown again to get its message; a null
  // one leaves the reason empty.
  try {
    if (error)
      std::rethrow_exception(error);
  } catch (const std::exception& e) {
    reason = std::string(": ") + e.what();
  }
  engine::trace("cannot load " + file + reason);
  // Whatever goes wrong on the way back to the title, the overlay still goes and the dialog still shows.
  try {
    // Back on the title screen, which also starts its particles again (leaving it for a scene stopped them).
    if (mCurrentScene)
      closeScene("mainMenu");
    else
      showMainMenu();
  } catch (const std::exception& e) {
    engine::trace(std::string("Uncaught: ") + e.what());
  }
  showLoading(1);
  uiShowError("cannot load " + file, true);
}

void Game::uiAddPauseBtn(const std::string& sceneName) {
  if (_ui)
    _ui->addPauseBtn(this, sceneName);
}

void Game::uiHideTutorialTip() {
  if (_ui)
    _ui->showTutorialTip(false);
}

void Game::uiShowError(const std::string& text, bool exactText) {
  if (_ui)
    _ui->showYesNo(true, text, "error", exactText);
}

void Game::uiTogglePause() {
  // The pause menu exists once the overlay's library has loaded and its panels are built.
  if (_ui && _ui->_pause_mc)
    _ui->showPause(true, true);
}

void Game::initTrack() {
  _ads->initTrack();
}

void Game::trackScreen(const std::string& name) {
  if (_ads)
    _ads->trackScreen(name);
}

void Game::trackEvent(const std::string& category, const std::string& action, std::optional<std::string> label) {
  if (_ads)
    _ads->trackEvent(category, action, std::move(label));
}

namespace {

// The achievements of the platform game service, by the event that unlocks them.
struct AchievementRow {
  const char* what;
  const char* field;
};

// clang-format off
const AchievementRow achievementRows[] = {
    {"win_europe",    "ach1_id"},
    {"win_africa",    "ach2_id"},
    {"win_asia",      "ach3_id"},
    {"win_samerica",  "ach4_id"},
    {"win_ocean",     "ach5_id"},
    {"win_namerica",  "ach6_id"},
    {"get_lvl10_dog", "ach7_id"},
    {"get_lvl10_cat", "ach8_id"},
    {"win_pvp1",      "ach9_id"},
    {"win_pvp25",     "ach10_id"},
};
// clang-format on

} // namespace

void Game::getAchivement(const std::string& what) {
  // An event without a row unlocks nothing; "win_pvp25", for example, passes "ach10_id" to the
  // platform service.
  for (const AchievementRow& row : achievementRows)
    if (what == row.what && _ads)
      _ads->platformServices().unlockAchievement(row.field);
}

void Game::loginInServices() {
  if (_ads)
    _ads->platformServices().signIn();
}

void Game::submitScore() {
  if (_ads)
    _ads->platformServices().submitScore(gameVars.multiplayer.points);
}

void Game::showLeaderboard() {
  if (_ads)
    _ads->platformServices().showLeaderboard();
}

void Game::showAchivements() {
  if (_ads)
    _ads->platformServices().showAchievements();
}

void Game::doAds(const std::string& what, const std::string& doAfterAds) {
  // Before start has made the ads object, requests are dropped silently.
  if (_ads)
    _ads->doAds(what, doAfterAds);
}

bool Game::checkIfRewardedVideoReady() const {
  return _ads && _ads->checkIfRewardedVideoReady();
}

void Game::onActivated() {
  // No sound manager means that start has not run yet, so there is nothing to resume.
  if (!soundManager)
    return;
  ignoringFailure("Activation", [&] {
    soundManager->handleSounds(false);
    enableTimer(true, true);
  });
}

void Game::onDeactivated() {
  // The sounds have their own guard, so a failure there cannot keep the save below from running.
  ignoringFailure("Deactivation", [&] {
    if (soundManager)
      soundManager->handleSounds(true);
  });
  // Nothing waits for a later full save when the application is left or closed; before the record has been
  // read this writes nothing.
  saveOnLeaving();
}

void Game::onBackKey() {
  if (!soundManager)
    return;
  ignoringFailure("The back key", [&] {
    soundManager->playSound("click");
    uiTogglePause();
  });
}

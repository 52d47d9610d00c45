#include "scenes/WindowsModScene.h"

#include "engine/assets/AssetManager.h"
#include "engine/core/MainLoop.h"
#include "engine/display/TextField.h"
#include "engine/particles/ParticleSystem.h"
#include "game/Game.h"
#include "game/Main.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/PlayableCreature.h"
#include "particles/ParticleManager.h"
#include "scenes/LabButtons.h"
#include "scenes/MutationStation.h"
#include "scenes/StatsMonitor.h"
#include "sound/SoundManager.h"
#include "ui/PanelKit.h"
#include "ui/Ui.h"
#include "ui/Up.h"
#include "utils/MovieCreator.h"
#include "zembra/display/Library.h"
#include "zembra/display/LibraryLoader.h"
#include "zembra/display/Movie.h"
#include "zembra/executor/Future.h"

#include <numbers>

namespace scenes {

namespace {

constexpr double kBackgroundX = -400;
constexpr double kCreatureX = 140;
constexpr double kCreatureY = 410;
constexpr double kCreatureScale = 0.7;
constexpr double kTextTilt = -3 * std::numbers::pi / 180;
constexpr std::uint32_t kTrackTextColor = 0xFFE070;

// The frame of a slot by its state (-1 locked, 0 next, 1 lost, 2 won); the fifth slot is the potion's.
const char* slotFrame(int slot, int state) {
  static const char* const kSlots[] = {"block", "default", "lose", "win"};
  static const char* const kFifth[] = {"heal", "heal", "heal_lose", "heal_win"};
  const int at = std::clamp(state, -1, 2) + 1;
  return slot == 4 ? kFifth[at] : kSlots[at];
}

std::string plural(int count, const char* one, const char* many) {
  return std::to_string(count) + (count == 1 ? one : many);
}

void poseLoop(zembra::Movie& creature, const std::vector<LookPart>& look, const char* from, const char* to) {
  creature.loopBetweenFrames(from, to);
  if (auto* head = dynamic_cast<zembra::Movie*>(creature.getChildByName("head")))
    for (const LookPart& part : look)
      if (part.name == "head" && part.frame < head->numChildren())
        if (auto* variant = dynamic_cast<zembra::Movie*>(head->getChildAt(part.frame).get()))
          variant->loopBetweenFrames(from, to);
}

} // namespace

WindowsModScene::WindowsModScene() {
  // The tree adopts children only into an object a shared_ptr owns, so the scene builds itself once placed.
  const engine::ListenerKey key{this, 0};
  addEventListener(engine::Event::ADDED, key, [this, key](engine::Event& e) {
    if (e.target() != this)
      return;
    removeEventListener(engine::Event::ADDED, key);
    init();
  });
}

WindowsModScene::~WindowsModScene() = default;

ModChallenge WindowsModScene::challenge() const {
  return ModChallenge(Game::inst->gameVars, [] { Game::inst->writeSO(); });
}

ModChallengeState& WindowsModScene::record() const {
  return challenge().state();
}

void WindowsModScene::init() {
  Game::inst->showLoading(0);
  bgImg = Game::picture("bg_mod");
  bgImg->setX(kBackgroundX);
  addChild(bgImg);
  loadWindows();
}

void WindowsModScene::loadWindows() {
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

void WindowsModScene::setupWindows(std::shared_ptr<zembra::Library> library) {
  library_ = std::move(library);
  _movieCreator = std::make_unique<MovieCreator>(library_, &_clock.juggler());
  up_mc = _movieCreator->createMovie("main_menu_up");
  up_mc->setName("up_mc");
  up = Up::over(up_mc);
  lab_mc = _movieCreator->createMovie("main_menu_mod");
  lab_mc->setName("lab_mc");
  genes_mc = _movieCreator->createMovie("menu_genes_mod");
  genes_mc->setName("genes_mc");
  setupLab();
  ModChallenge mod = challenge();
  if (mod.exists()) {
    for (const char* hidden : {"btn_pvp", "icon_loading", "btn_play", "btn_create"})
      lab_mc->getChildByName(hidden)->setVisible(false);
    playerCreature = record().baseCreature;
    CreaturesManager::inst->loadCreatureLibrary(
        setupStep("assets/" + playerCreature + ".zip", [this] { setupCreature(); }), -1, playerCreature);
    return;
  }
  mod.reset();
  showWindow("lab");
  setupMonitor();
  monitor_->turnOffMonitor();
  station_->shakeStationABit();
  labShowBeforeCreate();
  Game::inst->nowPlaying = true;
  Game::inst->showLoading(1);
  Game::soundManager->playSound("menu");
}

void WindowsModScene::setupCreature() {
  _player = dynamic_cast<PlayableCreature*>(CreaturesManager::inst->getInst(playerCreature));
  if (!_player)
    throw std::runtime_error("no playable creature " + playerCreature);
  challenge().applyStats(*_player);
  _playerMovieCreator = std::make_unique<MovieCreator>(_player->_library, &_clock.juggler());
  _player_movie = _playerMovieCreator->createMovie("char_mc");
  _player_movie->setName("char_mc");
  _player_movie->setPosition(kCreatureX, kCreatureY);
  _player_movie->setScale(kCreatureScale);
  station_->station().addChild(_player_movie);
  station_->lidOnTop();
  MutationStation::wearLook(*_player_movie, record().look.value_or(_player->look), false);
  _player_movie->stopLoopingBetweenFrames();
  _player_movie->stop();
  showWindow("lab");
  continueSetupCreature();
}

void WindowsModScene::continueSetupCreature() {
  Game& game = *Game::inst;
  if (game.showInterstAdsAfterLoadingComplete) {
    game.showInterstAdsAfterLoadingComplete = false;
    game.doAds("showInterstitial", "windows-continueSetupCreature");
    return;
  }
  // The ads front may run its continuation on a lab already set up.
  if (monitor_)
    return;
  setupMonitor();
  setupGenes();
  monitor_->turnOffMonitor();
  station_->mutateCreature([this] { mutationComplete(); });
  game.nowPlaying = true;
  game.showLoading(1);
  Game::soundManager->playSound("menu");
}

void WindowsModScene::setupCreatureAndGoToGenes() {
  _player = dynamic_cast<PlayableCreature*>(CreaturesManager::inst->getInst(playerCreature));
  if (!_player)
    throw std::runtime_error("no playable creature " + playerCreature);
  _playerMovieCreator = std::make_unique<MovieCreator>(_player->_library, &_clock.juggler());
  station_->lidOnTop();
  setupMonitor();
  setupGenes();
  showWindow("genes", true);
  Game::inst->nowPlaying = true;
  Game::inst->showLoading(1);
  Game::soundManager->playSound("menu");
}

void WindowsModScene::showWindow(const std::string& what, bool setVisiblityToFalse) {
  if (setVisiblityToFalse) {
    Game::inst->_ui->showTutorialTip(false);
    if (currentWindow) {
      currentWindow->setVisible(false);
      if (currentWindow == genes_mc.get())
        genes_mc_visible = false;
    }
  }
  zembra::Movie* window = lab_mc.get();
  if (what == "genes") {
    genes_mc_visible = true;
    Game::inst->doAds("bannerVisibleFalse");
    window = genes_mc.get();
  } else {
    Game::inst->doAds("bannerVisibleTrue");
  }
  currentWindow = window;
  window->setVisible(true);
  if (what == "genes")
    genesShow();
  addChild(window->shared_from_this());
  addChild(up);
}

void WindowsModScene::setupLab() {
  addCaption(childMovie(*lab_mc, "btn_back"), "btn_back", "orange", -5);
  addCaption(childMovie(*lab_mc, "btn_play"), "btn_play", "green", -5);
  pressButton(childMovie(*lab_mc, "btn_back"), "click", [this] { closeLater("MapScene"); });
  pressButton(childMovie(*lab_mc, "btn_create"), "click", [this] { onCreate(); });
  pressButton(childMovie(*lab_mc, "btn_play"), "", [this] { onPlay(); });
  zembra::Movie& heal = childMovie(*lab_mc, "heal_bt");
  pressButton(heal, "", [this] { onHeal(); });
  heal.setVisible(false);
  const engine::Rectangle box = heal.getBounds(&heal);
  auto price = geneText("cost_txt", box.x + box.width - 70, box.y + box.height - 26, 60, 22, "A_Machine", 18);
  price->setText(std::to_string(ModChallenge::resurrectionPrice));
  heal.addChild(price);

  zembra::Movie& levels = childMovie(*lab_mc, "levels");
  levels.setVisible(false);
  for (int k = 1; k <= 5; ++k)
    childMovie(levels, "sp" + std::to_string(k)).goTo(0).stop();
  struct TrackText {
    const char* name;
    const char* text;
    double x;
    double y;
    double width;
  };
  const TrackText texts[] = {
      {"txt", "Fifth win will give you one resurrection potion!", 15, 95, 400},
      {"rise_txt", "Resurrections: 0 times", 15, 128, 400},
      {"wins_txt", "Wins: 0", 15, 165, 160},
      {"maxwins_txt", "All Time Record: 0 Wins", 185, 165, 230},
  };
  for (const TrackText& t : texts) {
    auto field = panelkit::label({t.width, 28, "A_Machine", 18, t.text, kTrackTextColor, engine::HAlign::Left});
    field->setName(t.name);
    field->setPosition(t.x, t.y);
    field->setAutoScale(true);
    field->setRotation(kTextTilt);
    field->setTouchable(false);
    levels.addChild(field);
  }
  station_ =
      std::make_unique<MutationStation>(childMovie(*lab_mc, "dog_station"), _clock, Game::inst->cosmeticRandom());
}

void WindowsModScene::labShowBeforeCreate() {
  for (const char* hidden : {"levels", "heal_bt", "btn_pvp", "btn_play", "icon_loading"})
    lab_mc->getChildByName(hidden)->setVisible(false);
  // In English in every language, title included.
  Game::inst->_ui->showTutorialTip(true, "START HERE", "Create new Mutant mixing some genes", 640, 320, "bottom-left");
}

void WindowsModScene::setupMonitor() {
  monitor_ = std::make_unique<StatsMonitor>(childMovie(*lab_mc, "monitor"), *_movieCreator, _clock);
  const ModChallengeState& mod = record();
  const double fill = mod.maxlife > 0 ? static_cast<double>(mod.life) / mod.maxlife : 0;
  monitor_->setupMonitor({"HP:", "%", fill, "bar_sp", "mc"}, {"", "", "", "%", "%", "%", ""});
}

void WindowsModScene::updateMonitor() {
  StatsMonitor::Values values = StatsMonitor::valuesOf(*_player);
  values.name = record().name;
  monitor_->updateMonitor(values);
}

void WindowsModScene::writeTrackTexts() {
  const ModChallengeState& mod = record();
  zembra::Movie& levels = childMovie(*lab_mc, "levels");
  const auto write = [&levels](const char* name, const std::string& text) {
    static_cast<engine::TextField*>(levels.getChildByName(name))->setText(text);
  };
  write("wins_txt", "Wins: " + std::to_string(mod.wins));
  write("maxwins_txt", "All Time Record: " + plural(mod.maxwins, " Win", " Wins"));
  write("rise_txt", "Resurrections: " + plural(mod.canrise, " time", " times"));
}

void WindowsModScene::showSlots() {
  zembra::Movie& levels = childMovie(*lab_mc, "levels");
  const ModChallengeState& mod = record();
  for (int k = 0; k < 5; ++k)
    childMovie(levels, "sp" + std::to_string(k + 1)).goTo(slotFrame(k, mod.winArr[static_cast<std::size_t>(k)])).stop();
}

void WindowsModScene::mutationComplete() {
  station_->rise();
  const ModChallengeState& mod = record();
  const std::vector<LookPart> look = mod.look.value_or(_player->look);
  MutationStation::wearLook(*_player_movie, look, true);
  if (mod.dead) {
    _player_movie->stopLoopingBetweenFrames();
    _player_movie->goTo("die").playTo("die_stop");
    if (auto* head = dynamic_cast<zembra::Movie*>(_player_movie->getChildByName("head")))
      for (const LookPart& part : look)
        if (part.name == "head" && part.frame < head->numChildren())
          if (auto* variant = dynamic_cast<zembra::Movie*>(head->getChildAt(part.frame).get())) {
            variant->stopLoopingBetweenFrames();
            variant->goTo("die").playTo("die_stop");
          }
    _clock.delayCall(
        [this, look] {
          for (const LookPart& part : look)
            if (auto* movie = dynamic_cast<zembra::Movie*>(_player_movie->getChildByName(part.name)))
              movie->playChildrenOnly();
        },
        0.5);
    lab_mc->getChildByName("heal_bt")->setVisible(mod.canrise > 0);
    lab_mc->getChildByName("btn_create")->setVisible(true);
    Game::inst->particleManager->addBParticle(*_player_movie, "poisonscull_mod", 0, -230,
                                              engine::ParticleSystem::kEndless);
  } else {
    lab_mc->getChildByName("btn_play")->setVisible(true);
  }
  writeTrackTexts();
  lab_mc->getChildByName("levels")->setVisible(true);
  showSlots();
  const int last = ModChallenge::lastPlayedSlot(mod.winArr);
  const auto& event = Game::inst->lastWonObj.challenge;
  if (last >= 0 && event && (*event == "mod_win" || *event == "mod_lose")) {
    zembra::Movie& slot = childMovie(childMovie(*lab_mc, "levels"), "sp" + std::to_string(last + 1));
    slot.setScale(1.5);
    _clock.tween(slot.shared_from_this(), 1,
                 {.scaleX = 1, .scaleY = 1, .transition = engine::transitions::easeOutBack});
  }
  if (challenge().startNewFiveAfterFifth())
    _clock.delayCall([this] { animateNewFive(); }, 1);
  challenge().applyStats(*_player);
  updateMonitor();
  if (Game::inst->gameVars.tutorial.lab_new == 3)
    showTutorialTip(Game::inst->_txt->text("tut_clickPlay"), 600, 340, "bottom-right");
}

void WindowsModScene::animateNewFive() {
  showSlots();
  zembra::Movie& levels = childMovie(*lab_mc, "levels");
  for (int k = 1; k <= 5; ++k) {
    zembra::Movie& slot = childMovie(levels, "sp" + std::to_string(k));
    _clock.juggler().removeTweens(&slot);
    slot.setScale(1.3);
    _clock.tween(slot.shared_from_this(), 0.3,
                 {.scaleX = 1, .scaleY = 1, .transition = engine::transitions::easeOutBack});
  }
}

void WindowsModScene::onHeal() {
  const ResurrectionOutcome outcome = challenge().resurrect();
  if (outcome == ResurrectionOutcome::NoMoney) {
    Game::inst->_ui->showYesNo(true, "nomoney", "showShopMoneyPack1");
    return;
  }
  updateUp();
  if (outcome == ResurrectionOutcome::NewFive)
    animateNewFive();
  else
    showSlots();
  const ModChallengeState& mod = record();
  monitor_->setFill(mod.maxlife > 0 ? static_cast<double>(mod.life) / mod.maxlife : 0);
  writeTrackTexts();
  Game::inst->particleManager->stopSomeOtherPS("poisonscull_mod");
  Game::inst->particleManager->addBurstParticle(station_->station(), "smoke_lab", 100, 400, 0.5);
  Game::soundManager->playSound("steam1");
  lab_mc->getChildByName("btn_create")->setVisible(false);
  lab_mc->getChildByName("heal_bt")->setVisible(false);
  poseLoop(*_player_movie, mod.look.value_or(_player->look), "stay", "stay_stop");
  lab_mc->getChildByName("btn_play")->setVisible(true);
}

void WindowsModScene::onCreate() {
  ModChallenge mod = challenge();
  if (!record().baseCreature.empty()) {
    mod.reset();
    closeLater("WindowsModScene");
    return;
  }
  playerCreature = mod.drawBaseCreature(Game::inst->logicRandom());
  lab_mc->getChildByName("btn_create")->setVisible(false);
  CreaturesManager::inst->loadCreatureLibrary(
      setupStep("assets/" + playerCreature + ".zip", [this] { setupCreatureAndGoToGenes(); }), -1, playerCreature);
}

void WindowsModScene::onPlay() {
  Game::inst->selectedTournament =
      challenge().playTicket(CreaturesManager::inst->enemyCreatures, Game::inst->logicRandom());
  Game::inst->_ui->showTutorialTip(false);
  closeLater("BattleScene");
}

void WindowsModScene::showTutorialTip(const std::string& txt, double x, double y, const std::string& arrowPosition) {
  Game::inst->_ui->showTutorialTip(true, Game::inst->_txt->text("tut_text"), txt, x, y, arrowPosition);
}

void WindowsModScene::closeLater(const std::string& showWhatScene) {
  engine::MainLoop::current().post(_clock.guard([showWhatScene] { Game::inst->closeScene(showWhatScene); }));
}

void WindowsModScene::dispose() {
  Game::inst->particleManager->stopAllParticleSystems();
  // Nothing scheduled by the lab (wobbles, drags, the station, the noise, a library still loading) acts after this.
  _clock.dispose();
  Game::inst->_ui->showTutorialTip(false);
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
  firstOneMc = nullptr;
  _player_movie.reset();
  station_.reset();
  monitor_.reset();
  geneInfo_.reset();
  if (library_)
    library_->dispose();
  _movieCreator.reset();
  _playerMovieCreator.reset();
  if (_player) {
    // The base animal's object is also the player's creature of that kind: it leaves with its own stats.
    _player->calculateStats();
    _player->disposeLibrary();
  }
  _player = nullptr;
  Main::removeAsset(*Game::assets, "windows");
  Scene::dispose();
}

} // namespace scenes

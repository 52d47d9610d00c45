#include "ui/Ui.h"

#include "engine/anim/Juggler.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Trace.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Platform.h"
#include "game/CustomCaption.h"
#include "game/Game.h"
#include "game/Main.h"
#include "game/MainMenu.h"
#include "online/AppWarp.h"
#include "particles/ParticleManager.h"
#include "sound/SoundManager.h"
#include "ui/Links.h"
#include "ui/PressPattern.h"
#include "zembra/display/Library.h"
#include "zembra/display/LibraryLoader.h"
#include "zembra/display/Movie.h"
#include "zembra/executor/Future.h"

#include <stdexcept>
#include <utility>

namespace {

// The buttons that carry a caption in every language but English.
struct CaptionedButton {
  enum Panel { Pause, About, Pvp } panel;
  const char* child;
  const char* textKey;
  const char* color;
  double inset;
  double degrees;
};

constexpr CaptionedButton kCaptionedButtons[] = {
    {CaptionedButton::Pause, "continue_bt", "btn_continue", "green", 10, 0},
    {CaptionedButton::Pause, "mm_bt", "btn_tomenu", "orange", 10, 0},
    {CaptionedButton::Pause, "lab_bt", "btn_tolab", "pink", 10, 0},
    {CaptionedButton::About, "btn", "btn_back", "orange", 20, -5},
    {CaptionedButton::Pvp, "back", "btn_back", "orange", 20, -5},
};

// The PvP link's search states, which a private-room search shows as the room's name.
constexpr const char* kSearchStates[] = {"searchingPvp", "connected", "joining", "searching", "opponentFound"};

constexpr std::uint32_t kPlateColor = 0x070C17;
constexpr double kPlateAlpha = 0.85;
constexpr const char* kBattle = "scenes::BattleScene";

double margin() {
  return Main::inst ? Main::inst->mX : 0;
}

void playSound(const std::string& id) {
  Game::soundManager->playSound(id);
}

const std::string& text(const std::string& key) {
  return Game::inst->_txt->text(key);
}

std::shared_ptr<engine::TextField> label(double width, double height, const std::string& font, double size,
                                         const std::string& content = "") {
  engine::TextFormat format;
  format.font = font;
  format.size = size;
  format.color = 0xFFFFFF;
  auto field = std::make_shared<engine::TextField>(width, height, content, format);
  field->setTouchable(false);
  return field;
}

void setFont(engine::TextField& field, const std::string& font) {
  engine::TextFormat format = field.format();
  format.font = font;
  field.setFormat(format);
}

std::shared_ptr<engine::Quad> touchArea(double width, double height) {
  auto area = std::make_shared<engine::Quad>(width, height);
  area->setAlpha(0);
  return area;
}

zembra::Movie& movieChild(engine::DisplayObjectContainer& parent, const std::string& name) {
  auto* movie = dynamic_cast<zembra::Movie*>(parent.getChildByName(name));
  if (!movie)
    throw std::runtime_error("pauseShop: no movie '" + name + "' in '" + parent.name() + "'");
  return *movie;
}

} // namespace

Ui::Ui(ShopItems& items, std::function<void()> loaded) : onLoaded(std::move(loaded)), _items(items) {
  Game::inst->showLoading(0, "Loading...");
  std::weak_ptr<bool> alive = alive_;
  const auto bytes = Game::assets->getByteArray("pauseShop");
  if (!bytes) {
    // Reported on a later turn, as a failed build is, so the start-up chain that made this overlay goes on.
    engine::MainLoop::current().post([alive] {
      if (!alive.expired())
        libraryFailed(std::make_exception_ptr(std::runtime_error("no such file")));
    });
    return;
  }
  auto future = zembra::LibraryLoader::loadBytes(*bytes);
  future->succeeded().connect([this, alive](const std::any& value) {
    if (!alive.expired())
      onLibraryLoaded(std::any_cast<std::shared_ptr<zembra::Library>>(value));
  });
  future->failed().connect([alive](const std::exception_ptr& error) {
    if (!alive.expired())
      libraryFailed(error);
  });
}

void Ui::libraryFailed(const std::exception_ptr& error) {
  std::string reason;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    reason = e.what();
  }
  // The error dialog lives in this very library, so the system's own message box tells the player; the loading
  // overlay goes, so the game never waits under it.
  engine::trace("cannot load assets/pauseShop.zip: " + reason);
  Game::inst->showLoading(1);
  if (Main::inst)
    Main::inst->exitWithMissingFile("assets/pauseShop.zip", reason);
}

void Ui::onLibraryLoaded(std::shared_ptr<zembra::Library> library) {
  _library = std::move(library);
  setupUi();
  if (onLoaded)
    onLoaded();
}

void Ui::setupUi() {
  _movieCreator = std::make_unique<MovieCreator>(_library);
  _pause_bt = _movieCreator->createMovie("pause_bt");
  _pause_bt->setName("pause_bt");
  pressButton(*_pause_bt, &Ui::onPauseBtButtonTriggered);
  buildPause();
  buildAbout();
  buildPvp();
  buildYesNo();
}

std::shared_ptr<engine::Sprite> Ui::modalPanel(const std::string& symbol, double x, double y,
                                               std::shared_ptr<zembra::Movie>& mc) {
  auto panel = std::make_shared<engine::Sprite>();
  panel->setName(symbol);
  auto plate = std::make_shared<engine::Quad>(800 + 2 * margin(), 600, kPlateColor);
  plate->setAlpha(kPlateAlpha);
  panel->addChild(plate);
  mc = _movieCreator->createMovie(symbol);
  mc->setName("mc");
  mc->setPosition(margin() + x, y);
  mc->stop();
  panel->addChild(mc);
  return panel;
}

void Ui::pressButton(zembra::Movie& button, void (Ui::*action)()) {
  showButtonFrame(button, false);
  zembra::Movie* movie = &button;
  button.addEventListener(engine::Event::TOUCH, [this, movie, action](engine::Event& e) {
    if (pressCompleted(e, *movie, [movie](bool tap) { showButtonFrame(*movie, tap); })) {
      playSound("click");
      (this->*action)();
    }
  });
}

void Ui::buildPause() {
  _pause_mc = modalPanel("pause_mc", 190, 70, pauseArt_);
  _pause_mc->setVisible(false);
  pressButton(movieChild(*pauseArt_, "continue_bt"), &Ui::onPauseMcCloseButtonTriggered);
  pressButton(movieChild(*pauseArt_, "mm_bt"), &Ui::onPauseMcMMButtonTriggered);
  pressButton(movieChild(*pauseArt_, "lab_bt"), &Ui::onPauseMcLabButtonTriggered);
  const auto onRelease = [this](engine::DisplayObject& object, void (Ui::*action)()) {
    engine::DisplayObject* target = &object;
    object.addEventListener(engine::Event::TOUCH, [this, target, action](engine::Event& e) {
      if (releasedOn(e, *target))
        (this->*action)();
    });
  };
  onRelease(movieChild(*pauseArt_, "sound_bt"), &Ui::onPauseMcSoundButtonTriggered);
  onRelease(movieChild(*pauseArt_, "music_bt"), &Ui::onPauseMcMusicButtonTriggered);

  const std::string& font = Game::inst->currentFontFamily;
  qualityBt_ = std::make_shared<engine::Sprite>();
  qualityBt_->setName("quality_bt");
  qualityBt_->setPosition(90, 215);
  qualityBt_->addChild(touchArea(110, 70));
  effectsText_ = label(110, 22, font, 18, text("effects_text"));
  effectsText_->setName("effects_text");
  qualityBt_->addChild(effectsText_);
  effectsExplain_ = label(110, 14, font, 10, text("effects_explain"));
  effectsExplain_->setName("effects_explain");
  effectsExplain_->setY(22);
  qualityBt_->addChild(effectsExplain_);
  qualityText_ = label(110, 34, Game::inst->currentFontFamily2, 27);
  qualityText_->setName("txt");
  qualityText_->setY(36);
  qualityBt_->addChild(qualityText_);
  pauseArt_->addChild(qualityBt_);
  onRelease(*qualityBt_, &Ui::onQualityMcButtonTriggered);

  checkBt_ = std::make_shared<engine::Sprite>();
  checkBt_->setName("check_bt");
  checkBt_->setPosition(220, 215);
  checkBt_->addChild(touchArea(110, 70));
  prefightText_ = label(70, 70, font, 18, text("prefight_text"));
  prefightText_->setName("prefight_text");
  prefightText_->setX(40);
  engine::TextFormat format = prefightText_->format();
  format.leading = -6;
  prefightText_->setFormat(format);
  checkBt_->addChild(prefightText_);
  checkMc_ = _movieCreator->createMovie("check_mc");
  checkMc_->setName("check_mc");
  checkMc_->setY(17);
  checkMc_->stop();
  checkBt_->addChild(checkMc_);
  pauseArt_->addChild(checkBt_);
  onRelease(*checkBt_, &Ui::onPrefightCheckMcButtonTriggered);
}

void Ui::buildAbout() {
  _about_mc = modalPanel("about_mc", 190, 70, aboutArt_);
  pressButton(movieChild(*aboutArt_, "btn"), &Ui::onAboutBackButtonTriggered);
  struct Link {
    const char* name;
    double y;
    double height;
    void (Ui::*action)();
  };
  const Link links[] = {{"studio_link", 20, 200, &Ui::onWumbButtonTriggered},
                        {"product_link", 225, 43, &Ui::onKVXButtonTriggered},
                        {"privacy_link", 273, 30, &Ui::onprivacyButtonTriggered}};
  for (const Link& link : links) {
    auto area = touchArea(217, link.height);
    area->setName(link.name);
    area->setPosition(aboutArt_->x() + 38, aboutArt_->y() + link.y);
    engine::DisplayObject* target = area.get();
    area->addEventListener(engine::Event::TOUCH, [this, target, action = link.action](engine::Event& e) {
      if (pressCompleted(e, *target)) {
        playSound("click");
        (this->*action)();
      }
    });
    _about_mc->addChild(area);
  }
  auto privacy = label(217, 30, Game::inst->currentFontFamily2, 20, "privacy policy");
  privacy->setAlpha(0.65);
  privacy->setPosition(aboutArt_->x() + 38, aboutArt_->y() + 273);
  _about_mc->addChild(privacy);
  auto version =
      label(200, 30, Game::inst->currentFontFamily2, 20,
            std::string("game version: ") + Game::gameVersion + "   mp version: " + Game::inst->appWarp._version);
  version->setName("version_txt");
  version->setAlpha(0.65);
  version->setAutoScale(true);
  _about_mc->addChild(version);
}

void Ui::buildPvp() {
  _pvp_mc = modalPanel("pvp_mc", 190, 70, pvpArt_);
  pvpText_ = label(380, 40, Game::inst->currentFontFamily, 18);
  pvpText_->setName("txt");
  pvpText_->setPosition(20, 320);
  pvpArt_->addChild(pvpText_);
}

void Ui::buildYesNo() {
  _yes_no_mc = modalPanel("yes_no_mc", 220, 170, yesNoArt_);
  yesNoText_ = label(223, 90, Game::inst->currentFontFamily, 20);
  yesNoText_->setName("txt");
  yesNoText_->setAutoScale(true);
  yesNoText_->setPosition(115, 60);
  yesNoArt_->addChild(yesNoText_);
  pressButton(movieChild(*yesNoArt_, "yes"), &Ui::onYesNoYESButtonTriggered);
  pressButton(movieChild(*yesNoArt_, "ok"), &Ui::onYesNoYESButtonTriggered);
  pressButton(movieChild(*yesNoArt_, "no"), &Ui::onYesNoNOButtonTriggered);
  zembra::Movie& icon = movieChild(*yesNoArt_, "icon");
  icon.stop();
  icon.setVisible(false);
}

void Ui::showPanel(engine::Sprite& panel) {
  Game::inst->addChild(panel.shared_from_this());
}

void Ui::setupLang() {
  const std::string& font = Game::inst->currentFontFamily;
  for (engine::TextField* field : {pvpText_.get(), effectsText_.get(), effectsExplain_.get(), prefightText_.get()})
    setFont(*field, font);
  effectsText_->setText(text("effects_text"));
  effectsExplain_->setText(text("effects_explain"));
  prefightText_->setText(text("prefight_text"));
  const bool english = Game::inst->gameVars.language == "eng";
  for (const CaptionedButton& b : kCaptionedButtons) {
    zembra::Movie& art = b.panel == CaptionedButton::Pause   ? *pauseArt_
                         : b.panel == CaptionedButton::About ? *aboutArt_
                                                             : *pvpArt_;
    zembra::Movie& button = movieChild(art, b.child);
    if (auto* old = button.getChildByName("customCaption"))
      button.removeChild(old, true);
    if (english)
      continue;
    const engine::Rectangle box = button.getBounds(&button);
    button.addChild(CustomCaption::create(b.inset, b.inset, box.width - 2 * b.inset, box.height - 2 * b.inset,
                                          text(b.textKey), b.color, b.degrees));
  }
}

void Ui::showYesNo(bool show, const std::string& question, const std::string& yesFunction, bool exactText) {
  if (!show) {
    if (!_yes_no_mc->parent())
      return;
    _yes_no_mc->removeFromParent();
    if (const auto closed = std::exchange(onYesNoClosed, nullptr))
      closed();
    return;
  }
  const bool shortage = yesFunction == "showShopMoneyPack1" || yesFunction == "showShopGemsPack1";
  yesNoText_->setText(exactText ? question : text(shortage ? question + "NoShop" : question));
  zembra::Movie& icon = movieChild(*yesNoArt_, "icon");
  engine::DisplayObject& yes = movieChild(*yesNoArt_, "yes");
  engine::DisplayObject& no = movieChild(*yesNoArt_, "no");
  engine::DisplayObject& ok = movieChild(*yesNoArt_, "ok");
  icon.stop();
  icon.setVisible(false);
  yes.setVisible(true);
  no.setVisible(true);
  ok.setVisible(false);

  struct Look {
    const char* action;
    const char* icon;
    bool okOnly;
  };
  static constexpr Look kLooks[] = {
      {"showShopMoneyPack1", "nomoney", true},
      {"showShopGemsPack1", "nores", true},
      {"showShopBattery", "nobattery", false},
      {"error", "error", true},
      {"connection_error", "error", true},
      {"rate1", "rate1", false},
      {"rate2", "rate2", false},
      {"bonusDay", "bonus", true},
  };
  for (const Look& look : kLooks) {
    if (yesFunction != look.action)
      continue;
    icon.setVisible(true);
    icon.goTo(look.icon);
    if (yesFunction == "bonusDay") {
      icon.playChildrenOnly();
      playSound("healbuff");
    }
    yes.setVisible(!look.okOnly);
    no.setVisible(!look.okOnly);
    ok.setVisible(look.okOnly);
    // Until the low-energy tutorial is done the battery question can only be answered YES.
    if (yesFunction == "showShopBattery" && !Game::inst->gameVars.tutorial.lowEnergy)
      no.setVisible(false);
  }
  _yesFunction = yesFunction;
  showPanel(*_yes_no_mc);
}

void Ui::raiseYesNo() {
  if (_yes_no_mc && _yes_no_mc->parent())
    showPanel(*_yes_no_mc);
}

void Ui::onYesNoYESButtonTriggered() {
  showYesNo(false);
  doYesNo();
}

void Ui::onYesNoNOButtonTriggered() {
  showYesNo(false);
}

void Ui::doYesNo() {
  if (_yesFunction == "connection_error") {
    Game::inst->closeScene("MapScene");
  } else if (_yesFunction == "rate1") {
    std::weak_ptr<bool> alive = alive_;
    engine::MainLoop::current().juggler().delayCall(
        [this, alive] {
          if (!alive.expired())
            showYesNo(true, "rate2", "rate2");
        },
        0.5);
  } else if (_yesFunction == "rate2") {
    engine::Platform& platform = engine::Engine::current()->services().platform;
    platform.openUrl(platform.platformName() == "ios" ? links::appStoreReviews : links::playStorePage);
  }
}

void Ui::addPauseBtn(engine::DisplayObjectContainer* cont, const std::string& name) {
  engine::DisplayObjectContainer& target = cont ? *cont : *Game::inst;
  const double right = 800 + 2 * margin();
  _pause_bt->setScale(1);
  if (name == kBattle)
    _pause_bt->setPosition(right - 70, 575 - _pause_bt->height());
  else
    _pause_bt->setPosition(right - 75, 5);
  target.addChild(_pause_bt);
}

void Ui::refreshSwitch(const std::string& name, bool on) {
  zembra::Movie& button = movieChild(*pauseArt_, name);
  button.getChildByName("on")->setVisible(on);
  button.getChildByName("off")->setVisible(!on);
}

void Ui::refreshQualityWord() {
  const int quality = Game::inst->gameVars.quality;
  qualityText_->setText(quality == 3 ? "MAX" : quality == 2 ? "SOME" : "OFF");
}

void Ui::showPause(bool show, bool showOrHide) {
  if (!show || (showOrHide && _pause_mc->visible())) {
    _pause_mc->setVisible(false);
    _pause_mc->removeFromParent();
    return;
  }
  const GameVars& vars = Game::inst->gameVars;
  refreshSwitch("sound_bt", vars.sound);
  refreshSwitch("music_bt", vars.music);
  const std::string& scene = Game::inst->currentShowingScene;
  bool toMenu = true;
  bool toLab = false;
  if (scene == kBattle || scene == "scenes::MapScene") {
    toMenu = false;
    toLab = true;
  } else if (scene == "mainMenu") {
    toMenu = false;
  }
  movieChild(*pauseArt_, "mm_bt").setVisible(toMenu);
  movieChild(*pauseArt_, "lab_bt").setVisible(toLab);
  refreshQualityWord();
  checkMc_->getChildByName("sp")->setVisible(vars.showPrefight);
  _pause_mc->setVisible(true);
  showPanel(*_pause_mc);
}

void Ui::onPauseBtButtonTriggered() {
  showPause();
}

void Ui::onPauseMcCloseButtonTriggered() {
  showPause(false);
}

void Ui::onPauseMcLabButtonTriggered() {
  showPause(false);
  Game::inst->closeScene("WindowsScene");
}

void Ui::onPauseMcMMButtonTriggered() {
  showPause(false);
  Game::inst->closeScene("mainMenu");
}

void Ui::onPauseMcSoundButtonTriggered() {
  bool& sound = Game::inst->gameVars.sound;
  sound = !sound;
  refreshSwitch("sound_bt", sound);
}

void Ui::onPauseMcMusicButtonTriggered() {
  bool& music = Game::inst->gameVars.music;
  music = !music;
  Game::soundManager->updateSounds();
  refreshSwitch("music_bt", music);
}

void Ui::onPrefightCheckMcButtonTriggered() {
  playSound("click");
  bool& prefight = Game::inst->gameVars.showPrefight;
  prefight = !prefight;
  checkMc_->getChildByName("sp")->setVisible(prefight);
}

void Ui::onQualityMcButtonTriggered() {
  playSound("click");
  Game& game = *Game::inst;
  int& quality = game.gameVars.quality;
  const bool battle = game.currentShowingScene == kBattle;
  if (quality == 3) {
    quality = 2;
    if (battle)
      game.particleManager->stopBgParticleSystem();
  } else if (quality == 2) {
    quality = 1;
    game.particleManager->stopAllParticleSystems();
  } else {
    quality = 3;
    if (battle)
      game.particleManager->startBgParticleSystemFromCache();
    else if (game.currentShowingScene == "mainMenu" && game.mMainMenu)
      game.mMainMenu->addParticals();
  }
  refreshQualityWord();
}

void Ui::showAbout(bool show) {
  if (show)
    showPanel(*_about_mc);
  else
    _about_mc->removeFromParent();
}

void Ui::onAboutBackButtonTriggered() {
  showAbout(false);
}

void Ui::openLink(const std::string& url) {
  try {
    if (!engine::Engine::current()->services().platform.openUrl(url))
      throw std::runtime_error("cannot open " + url);
  } catch (const std::exception& e) {
    engine::trace(std::string("Error occurred! ") + e.what());
  }
}

void Ui::onWumbButtonTriggered() {
  openLink(links::studio);
}

void Ui::onKVXButtonTriggered() {
  openLink(links::game);
}

void Ui::onprivacyButtonTriggered() {
  openLink(links::privacy);
}

void Ui::showTutorialTip(bool show) {
  if (show || !_tutorial_tip_mc)
    return;
  _tutorial_tip_mc->removeFromParent(true);
  _tutorial_tip_mc.reset();
  showingTutorialTip = false;
}

void Ui::updatePvpText(const std::string& txt, bool showIfNotUpdated, const std::string& moreTxt) {
  if (showIfNotUpdated && _pvpSearchTextUpdated)
    return;
  _pvpSearchTextUpdated = true;
  if (txt.empty()) {
    pvpText_->setText("");
    return;
  }
  const std::string& room = Game::inst->appWarp.exactRoomId;
  if (room.empty()) {
    pvpText_->setText(text(txt));
    return;
  }
  for (const char* state : kSearchStates)
    if (txt == state) {
      pvpText_->setText("SEARCHING PRIVATE ROOM: " + room);
      return;
    }
  pvpText_->setText(text(txt) + " " + moreTxt);
}

/*
 * Loads the pauseShop library, builds the overlay's panels from it and passes the game's calls on
 * to them. The constructor only starts the load; the panels come into being in setupUi, which runs
 * when the library arrives and before onLoaded is called, so calls that reach a panel have to wait
 * for that. The panels share one MovieCreator, and some also get this object to reach the dialog,
 * the clock and the flags kept here. Results of the energy video come back through a handler that
 * lasts as long as this object.
 */
#include "ui/Ui.h"

#include "engine/assets/AssetManager.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Trace.h"
#include "engine/display/Sprite.h"
#include "game/CustomCaption.h"
#include "game/Game.h"
#include "game/Main.h"
#include "model/EnergyVideo.h"
#include "model/ItemActions.h"
#include "scenes/Scene.h"
#include "sound/SoundManager.h"
#include "ui/AboutPage.h"
#include "ui/DailyRewardWindow.h"
#include "ui/EnergyWindow.h"
#include "ui/PanelKit.h"
#include "ui/PauseMenu.h"
#include "ui/PvpPanel.h"
#include "ui/Shop.h"
#include "ui/Tips.h"
#include "ui/YesNoDialog.h"
#include "zembra/display/Library.h"
#include "zembra/display/LibraryLoader.h"
#include "zembra/display/Movie.h"
#include "zembra/executor/Future.h"

#include <stdexcept>
#include <utility>

using namespace panelkit;

namespace {

constexpr const char* kBattle = "scenes::BattleScene";

} // namespace

Ui::Ui(ShopItems& items, std::function<void()> loaded) : onLoaded(std::move(loaded)), _items(items) {
  Game::inst->showLoading(0, "Loading...");
  // The callbacks may run after this object is gone. They hold only a weak pointer to alive_,
  // which expires with it, and check that before doing anything.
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
  // The cast needs exactly this shared_ptr type; any other content of the std::any would throw.
  future->succeeded().connect([this, alive](const std::any& value) {
    if (!alive.expired())
      onLibraryLoaded(std::any_cast<std::shared_ptr<zembra::Library>>(value));
  });
  future->failed().connect([alive](const std::exception_ptr& error) {
    if (!alive.expired())
      libraryFailed(error);
  });
}

Ui::~Ui() {
  // The handler set in setupUi captures this, so it must not outlive the object. The game itself
  // may already be gone, hence the check.
  if (Game::inst)
    Game::inst->ads().onEnergyVideo = nullptr;
}

void Ui::libraryFailed(const std::exception_ptr& error) {
  std::string reason;
  try {
    // An exception_ptr gives no direct access to its message, so the error is thrown again and
    // caught to read it.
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
  // The panels have to stand before onLoaded runs, since the callback may use them at once.
  setupUi();
  if (onLoaded)
    onLoaded();
}

void Ui::setupUi() {
  // Comes first, because each panel below is built from this creator. The _mc fields share
  // ownership of the panels' sprites, so other code can reach a sprite without going through its
  // panel class.
  _movieCreator = std::make_unique<MovieCreator>(_library);
  _pause_bt = _movieCreator->createMovie("pause_bt");
  _pause_bt->setName("pause_bt");
  pressButton(*_pause_bt, [this] { onPauseBtButtonTriggered(); });
  pauseMenu_ = std::make_unique<PauseMenu>(*_movieCreator);
  _pause_mc = pauseMenu_->panel;
  aboutPage_ = std::make_unique<AboutPage>(*_movieCreator);
  _about_mc = aboutPage_->panel;
  pvpPanel_ = std::make_unique<PvpPanel>(*this, *_movieCreator);
  _pvp_mc = pvpPanel_->panel;
  yesNoDialog_ = std::make_unique<YesNoDialog>(*this, *_movieCreator);
  _yes_no_mc = yesNoDialog_->panel;
  tips_ = std::make_unique<Tips>(*this, *_movieCreator);
  _tip_mc = tips_->tip;
  shop_ = std::make_unique<Shop>(*this, *_movieCreator);
  _shop_mc = shop_->panel;
  // Installed last, when the dialog that energyVideoAnswered opens already exists.
  Game::inst->ads().onEnergyVideo = [this](MobileAdsAndInapps::EnergyVideo answer) { energyVideoAnswered(answer); };
}

ShopItems& Ui::items() {
  // Upgrade prices depend on their levels, so they are worked out again at each access and a
  // caller does not read a price from before a purchase.
  ItemActions::priceUpgrades(_items);
  return _items;
}

void Ui::setupLang() {
  const std::string& font = Game::inst->currentFontFamily;
  pvpPanel_->setupLang(font);
  pauseMenu_->setupLang(font);
  // The buttons that carry a caption in every language but English.
  struct CaptionedButton {
    zembra::Movie& button;
    const char* textKey;
    const char* color;
    // Taken off each side of the button's box, in the button's own units: an inset of 10 leaves
    // 100 of a width of 120.
    double inset;
    double degrees;
  };
  const CaptionedButton buttons[] = {
      {movieChild(pauseMenu_->art(), "continue_bt"), "btn_continue", "green", 10, 0},
      {movieChild(pauseMenu_->art(), "mm_bt"), "btn_tomenu", "orange", 10, 0},
      {movieChild(pauseMenu_->art(), "lab_bt"), "btn_tolab", "pink", 10, 0},
      {movieChild(aboutPage_->art(), "btn"), "btn_back", "orange", 20, -5},
      {movieChild(pvpPanel_->art(), "back"), "btn_back", "orange", 20, -5},
      {movieChild(*_shop_mc, "shopBackBtn"), "btn_back", "orange", 20, -5},
  };
  const bool english = Game::inst->gameVars.language == "eng";
  for (const CaptionedButton& b : buttons) {
    // The old caption goes before the English check, so a change back to English leaves the button
    // bare. It also goes before the box is measured, or it would count in the bounds.
    if (auto* old = b.button.getChildByName("customCaption"))
      b.button.removeChild(old, true);
    if (english)
      continue;
    const engine::Rectangle box = b.button.getBounds(&b.button);
    b.button.addChild(CustomCaption::create(b.inset, b.inset, box.width - 2 * b.inset, box.height - 2 * b.inset,
                                            text(b.textKey), b.color, b.degrees));
  }
}

void Ui::addPauseBtn(engine::DisplayObjectContainer* cont, const std::string& name) {
  engine::DisplayObjectContainer& target = cont ? *cont : *Game::inst;
  // The visible width is the 800 of the design plus a margin on both sides: with a margin of 40,
  // right is 880 and the button lies at x = 805 outside battle.
  const double right = 800 + 2 * Main::margin();
  // Reset before height() is read below, as a leftover scale would shift the battle position,
  // where the button's lower edge is to lie at 575.
  _pause_bt->setScale(1);
  if (name == kBattle)
    _pause_bt->setPosition(right - 70, 575 - _pause_bt->height());
  else
    _pause_bt->setPosition(right - 75, 5);
  // There is a single pause button, so this moves it out of the container it was in before.
  target.addChild(_pause_bt);
}

void Ui::showYesNo(bool show, const std::string& question, const std::string& yesFunction, bool exactText) {
  yesNoDialog_->showYesNo(show, question, yesFunction, exactText);
}

void Ui::raiseYesNo() {
  // The parent check keeps this from opening a dialog that is closed; it only lifts one already on
  // screen.
  if (_yes_no_mc && _yes_no_mc->parent())
    showOnTop(*_yes_no_mc);
}

void Ui::showTip(bool show, const std::string& title, const std::string& txt, double x, double y,
                 bool unSelectEnergyBtns, const std::string& arrowPosition, double scale) {
  tips_->showTip(show, title, txt, x, y, unSelectEnergyBtns, arrowPosition, scale);
}

void Ui::showTutorialTip(bool show, const std::string& title, const std::string& txt, double x, double y,
                         const std::string& arrowPosition, engine::DisplayObjectContainer* customParent,
                         double scaleXY) {
  // The shell closes the tip at every scene change, also while the library still loads.
  if (!tips_)
    return;
  tips_->showTutorialTip(show, title, txt, x, y, arrowPosition, customParent, scaleXY);
}

engine::DisplayObjectContainer* Ui::returnTutorialTipParent() const {
  // Unlike showTutorialTip, this does not check tips_, so it may be called only once the library
  // has loaded; the same holds for raiseTutorialTip.
  return tips_->returnTutorialTipParent();
}

void Ui::raiseTutorialTip() {
  tips_->raiseTutorialTip();
}

void Ui::setCooldowns(int num, bool resetAll) {
  // Works on the item table alone and needs no panel, so it does not depend on the library.
  ItemActions::setCooldowns(_items, num, resetAll);
}

void Ui::showShop(const std::string& category, bool show, const std::string& showItem, const std::string& tutorial) {
  shop_->showShop(category, show, showItem, tutorial);
}

void Ui::buyItem(const std::string& whatItem, bool useAfter) {
  shop_->buyItem(whatItem, useAfter);
}

void Ui::showPause(bool show, bool showOrHide) {
  pauseMenu_->showPause(show, showOrHide);
}

void Ui::onPauseBtButtonTriggered() {
  showPause();
}

void Ui::showAbout(bool show) {
  aboutPage_->showAbout(show);
}

void Ui::showPvp(bool show) {
  pvpPanel_->showPvp(show);
}

void Ui::updatePvpText(const std::string& txt, bool showIfNotUpdated, const std::string& moreTxt) {
  // The search text flag stays in this object and is handed to the panel with each call.
  pvpPanel_->updatePvpText(_pvpSearchTextUpdated, txt, showIfNotUpdated, moreTxt);
}

void Ui::cancelSearchPvp() {
  pvpPanel_->cancelSearchPvp();
}

void Ui::showReconnecting(bool show) {
  pvpPanel_->showReconnecting(show);
}

void Ui::refreshUp() {
  Game& game = *Game::inst;
  const std::string& scene = game.currentShowingScene;
  // The mod lab's bar is refreshed like the others', so that it never shows stale values.
  if (game.mCurrentScene &&
      (scene == "scenes::MapScene" || scene == "scenes::WindowsScene" || scene == "scenes::WindowsModScene"))
    game.mCurrentScene->updateUp();
}

void Ui::showDailyReward(const DailyReward& obj) {
  // The new window is built completely before the assignment destroys the previous one, so for a
  // moment both exist.
  dailyReward_ = std::make_unique<DailyRewardWindow>(*this, *_movieCreator, obj);
}

void Ui::showEnergyWindow() {
  energyWindow_ = std::make_unique<EnergyWindow>(*_movieCreator);
}

// Each answer but Rewarded ends in a dialog and returns; only Rewarded leaves the switch and
// reaches the credit below.
void Ui::energyVideoAnswered(MobileAdsAndInapps::EnergyVideo answer) {
  using Answer = MobileAdsAndInapps::EnergyVideo;
  switch (answer) {
  case Answer::NotSupported:
    showYesNo(true, "Video Ads is not supported :(", "error", true);
    return;
  case Answer::NoFill:
    showYesNo(true, "No Ad Fill, try again later!", "error", true);
    return;
  case Answer::Failed:
    // The video has ended, paid or not: the music muted while it played comes back.
    Game::soundManager->handleSounds(false);
    showYesNo(true, "Video Ads Fail :(", "error", true);
    return;
  case Answer::Rewarded:
    Game::soundManager->handleSounds(false);
    break;
  }
  // The energy is credited first, with writeSO handed over for saving, so that the bar refreshed
  // afterwards shows the new amount. In a scene refreshUp does not name, such as the battle, the
  // credit still counts but no bar is redrawn.
  EnergyVideo::credit(Game::inst->gameVars, [] { Game::inst->writeSO(); });
  refreshUp();
}

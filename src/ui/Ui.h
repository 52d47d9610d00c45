#pragma once

#include "ui/ShopItem.h"
#include "utils/MovieCreator.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {
class DisplayObjectContainer;
class Event;
class Quad;
class Sprite;
class TextField;
} // namespace engine

namespace zembra {
class Library;
class Movie;
} // namespace zembra

// The overlay interface: the panels laid over any screen (pause menu, about page, PvP status line, yes/no dialog)
// and the one pause button, all drawn from the "pauseShop" library and kept for the whole run, over the item
// table the game keeps. Built once when the creature registry is ready; every other class reaches it through
// Game::_ui.
class Ui {
public:
  // Lays the loading overlay over the screen and loads "pauseShop" from the asset store's byte array; calls
  // onLoaded once the panels are built, always on a later turn of the loop. A library that cannot be built is
  // traced with the archive's name, the loading overlay removed and the application ended through
  // Main::exitWithMissingFile; onLoaded is never called.
  Ui(ShopItems& items, std::function<void()> onLoaded);
  Ui(const Ui&) = delete;
  Ui& operator=(const Ui&) = delete;

  std::function<void()> onLoaded;
  std::shared_ptr<zembra::Library> _library;
  // Lent to the title screen and other screens for movies of the interface library.
  std::unique_ptr<MovieCreator> _movieCreator;
  std::shared_ptr<zembra::Movie> _pause_bt;
  // Its visible flag is on exactly while the pause menu is open.
  std::shared_ptr<engine::Sprite> _pause_mc;
  std::shared_ptr<engine::Sprite> _tutorial_tip_mc;
  bool showingTutorialTip = false;
  std::shared_ptr<engine::Sprite> _yes_no_mc;
  // The action id of the dialog now or last shown.
  std::string _yesFunction;
  // Called once when the dialog now shown goes away, answered or hidden.
  std::function<void()> onYesNoClosed;
  std::shared_ptr<engine::Sprite> _pvp_mc;
  std::shared_ptr<engine::Sprite> _about_mc;
  bool _pvpSearchTextUpdated = false;
  // The game's item table, which the shop panels show and change.
  ShopItems& _items;

  // Re-fonts and re-texts the pause and PvP panels for the active language and replaces the captions over the
  // panels' buttons (none in English).
  void setupLang();
  // The one modal dialog: `question` is a text key unless `exactText`; `yesFunction` picks icon, buttons and
  // what YES does. false takes it away.
  void showYesNo(bool show, const std::string& question = "", const std::string& yesFunction = "",
                 bool exactText = false);
  // Puts a shown dialog back on top of the root, above a screen laid there since: it stays until answered.
  void raiseYesNo();
  // Puts the pause button on top of `cont` (the root when null), top right, or bottom right in the battle.
  void addPauseBtn(engine::DisplayObjectContainer* cont = nullptr, const std::string& name = "");
  // Opens the pause menu refreshed from the settings and the current screen, or closes it; with showOrHide an
  // open menu is closed instead.
  void showPause(bool show = true, bool showOrHide = false);
  void showAbout(bool show = true);
  // Only taking the tutorial tip away is offered here.
  void showTutorialTip(bool show = true);
  // The PvP panel's status line for the status key `txt`; the empty text clears it.
  void updatePvpText(const std::string& txt, bool showIfNotUpdated = false, const std::string& moreTxt = "");

  void onPauseBtButtonTriggered();
  void onPauseMcCloseButtonTriggered();
  void onPauseMcLabButtonTriggered();
  void onPauseMcMMButtonTriggered();
  void onPauseMcSoundButtonTriggered();
  void onPauseMcMusicButtonTriggered();
  void onQualityMcButtonTriggered();
  void onPrefightCheckMcButtonTriggered();
  void onAboutBackButtonTriggered();
  void onWumbButtonTriggered();
  void onKVXButtonTriggered();
  void onprivacyButtonTriggered();
  void onYesNoYESButtonTriggered();
  void onYesNoNOButtonTriggered();

private:
  void onLibraryLoaded(std::shared_ptr<zembra::Library> library);
  static void libraryFailed(const std::exception_ptr& error);
  void setupUi();
  void buildPause();
  void buildAbout();
  void buildPvp();
  void buildYesNo();
  std::shared_ptr<engine::Sprite> modalPanel(const std::string& symbol, double x, double y,
                                             std::shared_ptr<zembra::Movie>& mc);
  // Connects a press-pattern button (a movie with "default" and "tap") to its action.
  void pressButton(zembra::Movie& button, void (Ui::*action)());
  void doYesNo();
  void showPanel(engine::Sprite& panel);
  void openLink(const std::string& url);
  void refreshSwitch(const std::string& name, bool on);
  void refreshQualityWord();

  std::shared_ptr<zembra::Movie> pauseArt_;
  std::shared_ptr<zembra::Movie> aboutArt_;
  std::shared_ptr<zembra::Movie> pvpArt_;
  std::shared_ptr<zembra::Movie> yesNoArt_;
  std::shared_ptr<engine::Sprite> qualityBt_;
  std::shared_ptr<engine::Sprite> checkBt_;
  std::shared_ptr<zembra::Movie> checkMc_;
  std::shared_ptr<engine::TextField> qualityText_;
  std::shared_ptr<engine::TextField> effectsText_;
  std::shared_ptr<engine::TextField> effectsExplain_;
  std::shared_ptr<engine::TextField> prefightText_;
  std::shared_ptr<engine::TextField> pvpText_;
  std::shared_ptr<engine::TextField> yesNoText_;
  // Completions of the library load check that the overlay still lives.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

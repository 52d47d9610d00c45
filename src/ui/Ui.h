#pragma once

#include "engine/anim/ClockScope.h"
#include "engine/display/Filter.h"
#include "model/DailyReward.h"
#include "model/ShopItem.h"
#include "online/MobileAdsAndInapps.h"
#include "utils/MovieCreator.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {
class DisplayObjectContainer;
class Sprite;
} // namespace engine

namespace zembra {
class Library;
class Movie;
} // namespace zembra

class AboutPage;
class DailyRewardWindow;
class EnergyWindow;
class PauseMenu;
class PvpPanel;
class Shop;
class Tips;
class YesNoDialog;

// The overlay interface: the one object every screen calls for the panels laid over it (pause menu, about page,
// PvP panel, yes/no dialog, tooltip and tutorial tip, shop, daily reward, energy window) and the one pause
// button, all drawn from the "pauseShop" library, over the item table the game keeps. Each panel is a class of its own;
// this host loads the library, builds the persistent panels, captions them by language and stacks them: a panel shown
// is added as the topmost child of the root object, above the scene and every panel shown before it. Built once when
// the creature registry is ready; every other class reaches it through Game::_ui.
class Ui {
public:
  // Lays the loading overlay over the screen and loads "pauseShop" from the asset store's byte array; calls
  // onLoaded once the panels are built, always on a later turn of the loop. A library that cannot be built is
  // traced with the archive's name, the loading overlay removed and the application ended through
  // Main::exitWithMissingFile; onLoaded is never called.
  Ui(ShopItems& items, std::function<void()> onLoaded);
  ~Ui();
  Ui(const Ui&) = delete;
  Ui& operator=(const Ui&) = delete;

  std::function<void()> onLoaded;
  std::shared_ptr<zembra::Library> _library;
  // Lent to the title screen and other screens for movies of the interface library.
  std::unique_ptr<MovieCreator> _movieCreator;
  std::shared_ptr<zembra::Movie> _pause_bt;
  // Its visible flag is on exactly while the pause menu is open.
  std::shared_ptr<engine::Sprite> _pause_mc;
  std::shared_ptr<engine::Sprite> _shop_mc;
  std::shared_ptr<engine::Sprite> _tip_mc;
  bool showingTip = false;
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
  // The shop's category shown, "battle" or "lab", and the tint of its background.
  std::string showingShopCat;
  engine::ColorMatrixFilter adjustColorFilter;
  // The game's item table, which the shop panels show and change; reach it through items().
  ShopItems& _items;

  // The item table, with the two upgrades' prices brought to their levels (each level bought adds half the
  // basic price), so that every reader sees the price the shop would ask.
  ShopItems& items();

  // Re-fonts and re-texts the pause and PvP panels for the active language and replaces the captions over the
  // panels' buttons (none in English).
  void setupLang();
  // Puts the pause button on top of `cont` (the root when null), top right, or bottom right in the battle.
  void addPauseBtn(engine::DisplayObjectContainer* cont = nullptr, const std::string& name = "");

  // The one modal dialog: `question` is a text key unless `exactText`; `yesFunction` picks icon, buttons and
  // what YES does. false takes it away.
  void showYesNo(bool show, const std::string& question = "", const std::string& yesFunction = "",
                 bool exactText = false);
  // Puts a shown dialog back on top of the root, above a screen laid there since: it stays until answered.
  void raiseYesNo();

  // The tooltip pointing at (x, y) of the design area, kept inside the screen; false closes it (and in the
  // battle, with unSelectEnergyBtns, clears the mana preview).
  void showTip(bool show = true, const std::string& title = "", const std::string& txt = "", double x = 0, double y = 0,
               bool unSelectEnergyBtns = true, const std::string& arrowPosition = "bottom", double scale = 1);
  // A new tutorial tip centred at (x, y), inside `customParent` or the root; false closes the one shown.
  void showTutorialTip(bool show = true, const std::string& title = "", const std::string& txt = "", double x = 0,
                       double y = 0, const std::string& arrowPosition = "bottom-left",
                       engine::DisplayObjectContainer* customParent = nullptr, double scaleXY = 1);
  engine::DisplayObjectContainer* returnTutorialTipParent() const;
  // Puts a shown tutorial tip above a panel opened since.
  void raiseTutorialTip();

  // The battle items' cooldowns: with resetAll all 0; otherwise `num` added to every one above 0.
  void setCooldowns(int num = -1, bool resetAll = false);
  // Opens the shop on "battle", "lab" or "default" (battle), with an item shown and a tutorial mode
  // ("firstShop", "slot", "lowEnergy"); show false closes it.
  void showShop(const std::string& category = "default", bool show = true, const std::string& showItem = "no",
                const std::string& tutorial = "no");
  // One unit of a battle item, one level of an upgrade or ten stimpack fights for coins; with useAfter used at
  // once.
  void buyItem(const std::string& whatItem, bool useAfter = false);

  // Opens the pause menu refreshed from the settings and the current screen, or closes it; with showOrHide an
  // open menu is closed instead.
  void showPause(bool show = true, bool showOrHide = false);
  void showAbout(bool show = true);
  // Opens the PvP panel (from the map) or hides it.
  void showPvp(bool show = true);
  // The PvP panel's status line for the status key `txt`; the empty text clears it.
  void updatePvpText(const std::string& txt, bool showIfNotUpdated = false, const std::string& moreTxt = "");
  // The PvP panel back in its idle look, the status line and the room link untouched.
  void cancelSearchPvp();
  // The light "Reconnecting..." notice over the screen while the room connection is repaired, or its removal.
  void showReconnecting(bool show);

  // The day's bonus window; it credits and saves the reward as it opens and shows it two seconds later.
  void showDailyReward(const DailyReward& obj);
  // The window that offers 15 energy for a video, above any panel that asked for it.
  void showEnergyWindow();
  // The ads front's answer to the energy video: a dialog for each failure, or 15 energy (also above the
  // maximum) saved at once.
  void energyVideoAnswered(MobileAdsAndInapps::EnergyVideo answer);

  void onPauseBtButtonTriggered();

  // The top bar of the map, the lab or the mod lab, when one of them is shown, reads the record again.
  void refreshUp();
  // The overlay's own delayed calls and tweens; they end with it.
  engine::ClockScope& clock() { return _clock; }

  // The panels, for the screens and tests that reach their controls.
  PauseMenu& pauseMenu() const { return *pauseMenu_; }
  AboutPage& aboutPage() const { return *aboutPage_; }
  YesNoDialog& yesNoDialog() const { return *yesNoDialog_; }
  Tips& tips() const { return *tips_; }
  Shop& shop() const { return *shop_; }
  PvpPanel& pvpPanel() const { return *pvpPanel_; }

private:
  void onLibraryLoaded(std::shared_ptr<zembra::Library> library);
  static void libraryFailed(const std::exception_ptr& error);
  void setupUi();

  engine::ClockScope _clock;
  std::unique_ptr<PauseMenu> pauseMenu_;
  std::unique_ptr<AboutPage> aboutPage_;
  std::unique_ptr<PvpPanel> pvpPanel_;
  std::unique_ptr<YesNoDialog> yesNoDialog_;
  std::unique_ptr<Tips> tips_;
  std::unique_ptr<Shop> shop_;
  std::unique_ptr<DailyRewardWindow> dailyReward_;
  std::unique_ptr<EnergyWindow> energyWindow_;
  // Completions of the library load check that the overlay still lives.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

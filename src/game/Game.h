#pragma once

#include "battle/GameServiceFront.h"
#include "engine/anim/ClockScope.h"
#include "engine/core/Random.h"
#include "engine/display/Sprite.h"
#include "game/AssetLibrarySource.h"
#include "model/EnergyClock.h"
#include "model/FightTicket.h"
#include "model/GameVars.h"
#include "model/SaveRecord.h"
#include "model/ShopItem.h"
#include "model/creatures/WonEvent.h"
#include "online/AppWarp.h"
#include "online/OnlineSettings.h"
#include "online/PvpMatch.h"
#include "server/client/RoomListeners.h"
#include "texts/Text.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class AssetManager;
class Storage;
} // namespace engine
namespace scenes {
class Scene;
}
class CreaturesManager;
class GameAdsHost;
class GamePvpHost;
class MainMenu;
class MobileAdsAndInapps;
class ParticleManager;
class SoundManager;
class Ui;

// The root object that owns every shared service. Grows with the shell; members are added as the game's
// parts need them.
class Game : public engine::Sprite, public GameServiceFront {
public:
  Game();
  ~Game() override;

  static Game* inst;
  // Every texture, sound, particle configuration and zipped library of the game, named by file name without
  // extension; the manager handed to start.
  static engine::AssetManager* assets;
  // The sound front, made by start.
  static std::unique_ptr<SoundManager> soundManager;
  static constexpr const char* gameVersion = "1.4.3";

  // The asset store's texture `name` as a picture, or `standIn`'s where the store has none. A missing picture is
  // traced with its file name and leaves an empty picture in its place, so that no screen fails for it.
  static std::shared_ptr<engine::DisplayObject> picture(const std::string& name, const std::string& standIn = "");

  // The second stage of start-up, once the first asset queue has loaded.
  void start(engine::AssetManager& assets);

  // The start-up chain's callbacks of the creature registry and of the overlay interface.
  void creatureLoaded();
  void uiLoaded();

  std::unique_ptr<CreaturesManager> creaturesManager;
  // The scene shown, and "mainMenu" or the full name of the scene shown last ("scenes::MapScene" ...); empty
  // until the title screen is first shown.
  std::shared_ptr<scenes::Scene> mCurrentScene;
  std::string currentShowingScene;
  std::unique_ptr<ParticleManager> particleManager;

  // Starts a switch to the scene of that full name: queues its archive, then doShowScene creates it.
  void showScene(const std::string& name);
  void doShowScene(const std::string& name);
  // Disposes the current scene, then shows the title screen ("mainMenu"), nothing ("no") or the scene of that
  // short name ("MapScene" ...).
  void closeScene(const std::string& showWhatScene = "mainMenu");
  void showMainMenu();
  // 0 lays the loading overlay over everything with its dots blinking; 1 removes it; other ratios only raise a
  // shown house ad. The text is not displayed.
  void showLoading(double ratio = 0, const std::string& txt = "Loading...");
  // Asks the runtime to reclaim memory; nothing to do without a collector.
  void goGC() {}
  // An archive or library that cannot be loaded: traced with the file's name and shown in the error dialog,
  // and the loading overlay removed, so the game never waits under it.
  void showLoadFailure(const std::string& file, const std::exception_ptr& error = nullptr);

  void initTrack();
  void trackScreen(const std::string& name);
  void trackEvent(const std::string& category, const std::string& action,
                  std::optional<std::string> label = std::nullopt);
  // The ads front's commands (MobileAdsAndInapps::doAds) and its answer whether a rewarded video is ready.
  void doAds(const std::string& what, const std::string& doAfterAds = "nothing");
  bool checkIfRewardedVideoReady() const;
  // The platform game service: sign-in, the event keys' achievements ("win_europe" ... "win_pvp25"; other keys
  // do nothing), the PvP points submitted to the leaderboard, and the service's views.
  void loginInServices();
  void getAchivement(const std::string& what) override;
  void submitScore();
  void showLeaderboard();
  void showAchivements();
  // The house-ad feed's address, read when the ads front is made at start: the build setting, or a test's own
  // server.
  std::string houseAdsFeed = online_settings::houseAdsFeed;
  // The next scene shows an interstitial before it finishes its set-up.
  bool showInterstAdsAfterLoadingComplete = false;
  MobileAdsAndInapps& ads() { return *_ads; }
  // Draws that only change what is shown (shakes, wobbles, figures' start frames, the SECRET LAB dot's face).
  engine::Random& cosmeticRandom() { return _cosmeticRandom; }
  // Draws that decide the game (rewards, enemies, the rank ladder's moves).
  engine::Random& logicRandom() { return _logicRandom; }

  // The application's lifecycle and back key, as the entry object hands them on.
  void onActivated();
  void onDeactivated();
  void onBackKey();

  // The room-service link of the run; the match flow hands it its callbacks.
  AppWarp appWarp;
  // The PvP match flow over the link: searches, the peer's profile, turns, pauses and the peer's departure.
  PvpMatch& pvpMatch() { return *_pvpMatch; }

  // Settings and progress, shared by every part of the game and kept in the save record.
  GameVars gameVars;
  // The item table: what the player owns besides coins, gems and genes; kept in the save record, shown and
  // changed by the overlay's shop (Ui::_items).
  ShopItems shopItems = startingShopItems();

  // The active text table; replaced whole on a change of language.
  std::unique_ptr<Text> _txt;
  // The active language's font family; captions take it when they are built.
  std::string currentFontFamily = "A_Machine";
  // The family of numbers and of the fixed English lines; never changes.
  std::string currentFontFamily2 = "Anton";
  // Activates gameVars.language: its text table and font family, then the overlay's captions.
  void loadLang();

  // The overlay interface, from the creature registry's completion on.
  std::shared_ptr<Ui> _ui;
  // The title screen while it is shown.
  std::shared_ptr<MainMenu> mMainMenu;
  // A lab has been shown since start-up: from then on a change of language renames the playable creatures.
  bool nowPlaying = false;

  // Id of the player's creature ("dog", "cat", "rat", "turtle"); saved as selectedCreature.
  std::string selectedChar = "dog";
  // The ticket of the fight being fought, set before the battle scene is asked for; none outside fights.
  std::optional<FightTicket> selectedTournament;
  // What the last fight won or unlocked; not saved.
  WonEvent lastWonObj;
  // The save record (GameSave.cpp): a full save of everything, or with onlyTime the energy clock's stamp alone,
  // dated timeFromLast seconds before now. Skipped until the record has been read.
  void writeSO(bool onlyTime = false, double timeFromLast = 0);
  // The full save made when the application is left or closed. It keeps the energy clock's stamp, so leaving
  // costs none of the seconds already counted toward the next point.
  void saveOnLeaving();
  // Reads the record once at start-up, saves again what a first start or an older version left, makes the
  // energy timer (doTimer) and starts the energy clock. Throws at the first step that fails, leaving what the
  // steps before it restored.
  void loadSO(engine::Storage& store, bool doTimer = true);
  // The energy clock: start (crediting the time away) or stop; with justAddMissedEnergy only the credit.
  void enableTimer(bool startTimer, bool justAddMissedEnergy = false);
  void timerHandler();

private:
  void uiLoadedAndDelayed();
  void startBlink();
  // Every call into the overlay interface, which exists from creatureLoaded on.
  void uiAddPauseBtn(const std::string& sceneName = "");
  void uiHideTutorialTip();
  void uiShowError(const std::string& text, bool exactText);
  void uiTogglePause();

  // Installed for the creatures while this root is the game's.
  AssetLibrarySource _librarySource;
  // The root's own delayed calls and tweens (the overlay's blink, the start-up wait).
  engine::ClockScope _clock;
  // The game as the ads front sees it; it outlives the front.
  std::unique_ptr<GameAdsHost> _adsHost;
  std::unique_ptr<MobileAdsAndInapps> _ads;
  // Logic draws: the creatures' poison powers and everything the battle decides.
  engine::Random _logicRandom;
  // Cosmetic draws: music and effect variants, particle recipes.
  engine::Random _cosmeticRandom;
  std::unique_ptr<GamePvpHost> _pvpHost;
  std::unique_ptr<PvpMatch> _pvpMatch;
  std::shared_ptr<engine::Sprite> _loading;
  bool _blink = false;
  // A blink cycle is under way; it runs to its end even when the flag is cleared and set again meanwhile.
  bool _blinkRunning = false;

  // Reads the record at start-up; one that cannot be read is shown with the dialog "nosave".
  void readSaveRecord();
  SaveState saveState();
  void writeFullSave(double stampMs);
  // False, with a trace, before the record has been read and while the player has not yet answered the
  // dialog about a record that could not be read.
  bool saveAllowed() const;
  // Traces the cause and tells the player, once per run; the game goes on.
  void saveFailed(const std::exception& error);
  EnergyClock::Hooks energyClockHooks();
  void showEnergy(double seconds);
  SaveRecord _saveRecord;
  bool _nosaveOpen = false;
  bool _saveFailureTold = false;
  EnergyClock _energyClock{gameVars, energyClockHooks()};
};

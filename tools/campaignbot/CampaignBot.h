#pragma once

#include "HeadlessGame.h"
#include "battle/BattleBot.h"
#include "engine/core/MemoryStorage.h"
#include "engine/core/Random.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

class BattleEngine;
namespace engine {
class DisplayObject;
}
namespace scenes {
class MapScene;
}
class PlayableCreature;
struct CupLevel;

// A player of the whole campaign through the real scenes: from the title it plays the intro and the tutorial
// fight, then the map's cups in order on every continent, fighting with the battle bot's policy and fighting a
// lost fight again; between fights it spends its gems in the lab, its coins in the shop after a loss, opens the
// chests, collects the daily bonus and climbs the rank ladder once it opens. At every cup's end it quits the game
// (the exit save) and boots a new one on the saved slot. Every touch goes through the stage's hit test.
class CampaignBot {
public:
  struct Options {
    std::uint64_t seed = 1;
    // A cup id to stop after, or "all".
    std::string stopAt = "all";
    // The save slot to start from; empty for a fresh save.
    engine::MemoryStorage::Entries start;
    // The game runs in frames of this many seconds while the bot watches or waits (a tap takes frames of
    // 1/60 s): longer frames play the same game with fewer looks at it.
    double step = engine::Driver::kFrame;
    // One JSON object a line: every fight, every cup's end and the end of the run.
    std::ostream* log = nullptr;
  };

  // How a run ended: `reached` when the stop point (or the campaign's end) was reached; otherwise where it
  // stopped and why.
  struct Outcome {
    bool reached = false;
    std::string where;
    std::string why;
  };

  explicit CampaignBot(Options options);
  ~CampaignBot();

  Outcome run();
  // The save record and slot as the last run of the game left them.
  nlohmann::json finalRecord();
  engine::MemoryStorage::Entries finalSlot();
  // Trace lines of errors and of exceptions caught at a dispatch boundary; each is also a line of the log.
  int traceErrors() {
    checkTrace();
    return traceErrors_;
  }
  int fights() const { return fights_; }
  int losses() const { return losses_; }
  double virtualHours() const { return game_ ? virtualSeconds() / 3600 : 0; }

  // A lost fight fought again this many times without a win ends the run: no way forward.
  static constexpr int kMaxLossesInARow = 40;

private:
  // Something on the road that a player could not get past; run() reports it.
  struct Stuck {
    std::string where;
    std::string why;
  };

  void boot(const engine::MemoryStorage::Entries& slot);
  // Logs the trace lines of errors written since the last look.
  void checkTrace();
  // Quits the game (the exit save) and boots a new one on the saved slot; checks that the record it loads is the
  // one that was saved.
  void restart();
  Game& game() const;
  PlayableCreature& player() const;
  void tap(const std::string& path);
  void tap(const engine::DisplayObject& object, const std::string& what);
  void waitFor(const std::function<bool()>& done, double seconds, const std::string& what);
  void wait(double seconds);
  // The scene is one of the shell's names ("mainMenu", "scenes::MapScene" ...).
  bool at(const char* scene) const;

  void playTheIntro();
  // From the tap that started a fight to the results' leaving button.
  void fight();
  void playTheTurn(BattleEngine& engine);
  void useItem(const std::string& item);
  void collectTheResults();
  void lab();
  bool mutateOrUpgradeOnce();
  void shopAfterALoss();
  // One visit of the map: the next fight of the next cup, or the rank ladder; false when no cup is left.
  bool map();
  void climbTheLadder();
  void waitForEnergy();
  scenes::MapScene& mapScene() const;
  // A button of the map's interface (the cup panel and the trophy room have buttons of the same names).
  void tapMapButton(const char* name);
  // From the results of a fight that led to the lab or the map, back on the map with its windows cleared.
  void backToTheMap();
  void openCup(const CupLevel& cup, const std::string& continent);

  void logFight(const std::string& ticket, bool won, int turns, double seconds);
  void logLine(nlohmann::json line);
  double virtualSeconds() const;

  Options options_;
  std::unique_ptr<HeadlessGame> game_;
  engine::Random botRandom_;
  BattleBot battleBot_;
  // Virtual time of the runs of the game before the current one.
  double pastSeconds_ = 0;
  bool lostLast_ = false;
  int lossesInARow_ = 0;
  int fights_ = 0;
  int losses_ = 0;
  // Battle items used in the current fight.
  int itemsUsed_ = 0;
  // The ladder is climbed at a cup's end, not between its fights.
  bool ladderDue_ = false;
  std::string lastTicket_;
  std::size_t tracedLines_ = 0;
  int traceErrors_ = 0;
};

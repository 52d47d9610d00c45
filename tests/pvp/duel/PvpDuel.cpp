// pvp_duel: one player of a PvP fight. It boots the real game headless, searches through the PvP panel (at
// random, or in a friend's room), plays every open turn with the dearest skill it can pay and writes what it saw
// as JSON: the lives at every turn start, the result, the notices and the saved record. Two of them against one
// room service fight each other.
#include "HeadlessGame.h"
#include "battle/BattleEngine.h"
#include "game/Game.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/PlayableCreature.h"
#include "online/AppWarp.h"
#include "online/PvpMatch.h"
#include "scenes/BattleScene.h"
#include "server/client/ClientTransport.h"
#include "ui/PvpPanel.h"
#include "ui/Ui.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <thread>

namespace {

struct Options {
  std::uint16_t port = 0;
  std::string out;
  std::string room;
  // Virtual seconds the game runs for each second of wall time.
  double speed = 4;
  double limit = 240;
};

int usage() {
  std::cerr << "usage: pvp_duel --port PORT --out FILE [--room NAME] [--speed N] [--limit SECONDS]\n";
  return 2;
}

int dearestAffordableSkill(const BattleEngine& fight) {
  int best = 0;
  for (int slot = 1; slot < fight.skillSlots; ++slot)
    if (fight.cost(slot) <= fight.energy && fight.cost(slot) > fight.cost(best))
      best = slot;
  return best;
}

} // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view arg = argv[i];
    const std::string value = argv[i + 1];
    if (arg == "--port")
      options.port = static_cast<std::uint16_t>(std::stoi(value));
    else if (arg == "--out")
      options.out = value;
    else if (arg == "--room")
      options.room = value;
    else if (arg == "--speed")
      options.speed = std::stod(value);
    else if (arg == "--limit")
      options.limit = std::stod(value);
    else
      return usage();
  }
  if (options.port == 0 || options.out.empty())
    return usage();

  HeadlessGame shell;
  shell.boot();
  shell.clearOverlays();
  Game& game = shell.game();
  game.appWarp.connector = room::webSocketConnector("127.0.0.1", options.port);
  auto& creature = static_cast<PlayableCreature&>(*CreaturesManager::inst->getInst(game.selectedChar));
  creature.level = 10;
  game.gameVars.energy = 50;
  nlohmann::json report;
  report["before"] = shell.record()["gameVars"];
  if (options.room.empty()) {
    game._ui->showPvp(true);
    shell.driver.tap("pvp_mc/search");
  } else {
    game._ui->pvpPanel().challengeFriend(options.room);
  }

  nlohmann::json turns = nlohmann::json::array();
  bool hooked = false;
  bool reconnecting = false;
  double endedAt = -1;
  const auto start = std::chrono::steady_clock::now();
  double virtualTime = 0;
  while (virtualTime < options.limit) {
    shell.driver.frame();
    virtualTime += engine::Driver::kFrame;
    // Paced against the wall clock, so the room service's own times stay in proportion.
    const auto due = start + std::chrono::duration<double>(virtualTime / options.speed);
    std::this_thread::sleep_until(due);

    reconnecting = reconnecting || game.getChildByName("reconnecting_mc");
    auto* battle = dynamic_cast<scenes::BattleScene*>(game.mCurrentScene.get());
    BattleEngine* fight = battle ? battle->engine() : nullptr;
    if (!fight)
      continue;
    if (!hooked) {
      hooked = true;
      report["opened"] = true;
      report["arena"] = battle->arenaImg();
      report["maxLives"] = {fight->fighter(Side::player).life, fight->fighter(Side::enemy).life};
      fight->onTurnStart = [&turns, fight](Side who) {
        turns.push_back({who == Side::player ? "player" : "enemy", fight->playerLife, fight->enemyLife});
      };
    }
    if (fight->handlersAttached() && !fight->showingWinLoseScreen)
      shell.driver.tap("battle/skill" + std::to_string(dearestAffordableSkill(*fight)));
    if (fight->result() >= 0 && endedAt < 0)
      endedAt = virtualTime;
    if (endedAt >= 0 && virtualTime > endedAt + 3) {
      report["result"] = fight->result() == 1 ? "win" : "loss";
      report["lives"] = {fight->playerLife, fight->enemyLife};
      break;
    }
  }
  report["user"] = game.appWarp.User;
  report["turns"] = turns;
  report["reconnecting"] = reconnecting;
  report["after"] = shell.record()["gameVars"];
  report["trace"] = shell.driver.traceLines();
  std::ofstream(options.out) << report.dump(1) << "\n";
  return report.contains("result") ? 0 : 1;
}

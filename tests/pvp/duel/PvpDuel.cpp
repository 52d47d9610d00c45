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

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <thread>

namespace {

// The connection as the network carries it: it can be cut, and a new one held back for a while, as a phone
// loses its signal; it keeps what the game sent for a look afterwards.
class FlakyTransport : public room::ClientTransport {
public:
  FlakyTransport(std::unique_ptr<room::ClientTransport> inner, std::chrono::steady_clock::time_point openAt,
                 std::vector<std::string>& sent)
      : inner_(std::move(inner)), openAt_(openAt), sent_(sent) {}

  void open() override { pendingOpen_ = true; }
  void send(std::string frame) override {
    sent_.push_back(frame);
    inner_->send(std::move(frame));
  }
  void close() override { inner_->close(); }
  void poll(std::vector<room::TransportEvent>& events) override {
    if (pendingOpen_ && std::chrono::steady_clock::now() >= openAt_) {
      pendingOpen_ = false;
      inner_->open();
    }
    if (cut_) {
      std::vector<room::TransportEvent> dropped;
      inner_->poll(dropped);
      if (!cutReported_) {
        cutReported_ = true;
        events.push_back({room::TransportEvent::Kind::Closed, ""});
      }
      return;
    }
    inner_->poll(events);
  }
  bool finished() const override { return cut_ ? cutReported_ && inner_->finished() : inner_->finished(); }
  // The line goes dead: the service sees the socket close, the game sees it lost.
  void cut() {
    cut_ = true;
    inner_->close();
  }

private:
  std::unique_ptr<room::ClientTransport> inner_;
  std::chrono::steady_clock::time_point openAt_;
  std::vector<std::string>& sent_;
  bool pendingOpen_ = false;
  bool cut_ = false;
  bool cutReported_ = false;
};

struct Options {
  std::uint16_t port = 0;
  std::string out;
  std::string room;
  // Virtual seconds the game runs for each second of wall time.
  double speed = 4;
  double limit = 600;
  // The connection is cut at this turn start (0: never) and a new one opens only `offline` wall seconds later.
  int dropAt = 0;
  double offline = 2;
};

int usage() {
  std::cerr << "usage: pvp_duel --port PORT --out FILE [--room NAME] [--speed N] [--limit SECONDS]\n"
               "                [--drop-at TURN_START] [--offline SECONDS]\n";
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
    else if (arg == "--drop-at")
      options.dropAt = std::stoi(value);
    else if (arg == "--offline")
      options.offline = std::stod(value);
    else
      return usage();
  }
  if (options.port == 0 || options.out.empty())
    return usage();

  HeadlessGame shell;
  shell.boot();
  shell.clearOverlays();
  Game& game = shell.game();
  std::vector<std::string> sent;
  FlakyTransport* line = nullptr;
  auto openAt = std::chrono::steady_clock::now();
  game.appWarp.connector = [&, connect = room::webSocketConnector("127.0.0.1", options.port)] {
    auto transport = std::make_unique<FlakyTransport>(connect(), openAt, sent);
    line = transport.get();
    return transport;
  };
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
  const auto connectionError = [&] {
    return game._ui->_yes_no_mc && game._ui->_yes_no_mc->visible() && game._ui->_yesFunction == "connection_error";
  };
  bool reconnecting = false;
  bool paused = false;
  bool wasPaused = false;
  bool syncOnResume = false;
  bool dropped = false;
  double endedAt = -1;
  const auto start = std::chrono::steady_clock::now();
  double virtualTime = 0;
  while (virtualTime < options.limit) {
    const std::size_t sentBefore = sent.size();
    shell.driver.frame();
    virtualTime += engine::Driver::kFrame;
    // Paced against the wall clock, so the room service's own times stay in proportion.
    const auto due = start + std::chrono::duration<double>(virtualTime / options.speed);
    std::this_thread::sleep_until(due);

    reconnecting = reconnecting || game.getChildByName("reconnecting_mc");
    auto* battle = dynamic_cast<scenes::BattleScene*>(game.mCurrentScene.get());
    const bool pausedNow = battle && battle->pvp() && battle->pvp()->gamePaused;
    paused = paused || pausedNow;
    // The resume sends the life at once, in the same frame.
    if (wasPaused && !pausedNow)
      syncOnResume = syncOnResume || std::any_of(sent.begin() + static_cast<std::ptrdiff_t>(sentBefore), sent.end(),
                                                 [](const std::string& frame) {
                                                   return frame.find(R"(\"sync\")") != std::string::npos;
                                                 });
    wasPaused = pausedNow;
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
    if (options.dropAt > 0 && turns.size() == static_cast<std::size_t>(options.dropAt) && line && !dropped) {
      dropped = true;
      openAt = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                      std::chrono::duration<double>(options.offline));
      line->cut();
    }
    // The reconnecting notice and the error dialog take the touches while they show.
    if (fight->handlersAttached() && !fight->showingWinLoseScreen && !game.getChildByName("reconnecting_mc") &&
        !connectionError())
      shell.driver.tap("battle/skill" + std::to_string(dearestAffordableSkill(*fight)));
    // A connection that could not be restored ends the fight with the error, which leads to the map.
    if (endedAt < 0 && (fight->result() >= 0 || connectionError()))
      endedAt = virtualTime;
    if (endedAt >= 0 && virtualTime > endedAt + 3) {
      if (fight->result() >= 0)
        report["result"] = fight->result() == 1 ? "win" : "loss";
      report["lives"] = {fight->playerLife, fight->enemyLife};
      break;
    }
  }
  report["user"] = game.appWarp.User;
  report["turns"] = turns;
  report["reconnecting"] = reconnecting;
  report["paused"] = paused;
  report["syncOnResume"] = syncOnResume;
  report["connectionError"] = connectionError();
  report["after"] = shell.record()["gameVars"];
  report["trace"] = shell.driver.traceLines();
  std::ofstream(options.out) << report.dump(1) << "\n";
  return report.contains("result") || connectionError() ? 0 : 1;
}

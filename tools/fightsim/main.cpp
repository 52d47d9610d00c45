// fightsim: plays one headless fight described in JSON and prints its outcome and turn log as JSON.
#include "battle/BattleBot.h"
#include "battle/FightCreatures.h"
#include "battle/HeadlessFight.h"
#include "battle/NullBattleView.h"
#include "engine/core/Trace.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace {

const char* const help = R"(usage: fightsim [FILE]   (reads the fight from FILE, or from standard input)

Input, one JSON object (every field optional):
  "creature"   the player's kind: "dog", "cat" (default), "rat" or "turtle", fresh from its tables
  "level"      the player's level (default 1)
  "genes"      gene table positions to mutate, on top of the starting genes (default [])
  "upgrades"   gene table positions to upgrade once each, repeats allowed (default [])
  "slots"      the player's skill slots, 3 to 6 (default the creature's)
  "enemy"      a roster id such as "europe1-1" (default "europe1-1")
  "generated"  instead of "enemy": {"look": roster id, "level": int, "factor": number in [0, 1)}, a
               challenge enemy as the rank ladder makes them
  "seed"       seeds the logic draws, the bot's and the creatures' poison powers (default 1)
  "bot"        {"refresh": chance of one refresh a turn, "items": chance of one item a turn}
               (default 0.15 and 0.1); the bot owns two of each battle item
  "moves"      the player's moves in order, each a slot number, "refresh" or "item:<id>"; the bot
               plays on when they run out
  "draws"      the logic draws in order, each in [0, 1); a fight that needs more stops with an error
  "limit"      seconds of fight time before giving up (default 1800)

Output, one JSON object:
  "result"     "win", "loss" or "unfinished"
  "seconds"    fight time when the results opened (or when it stopped)
  "turns"      the turn counter at the end
  "playerLife", "enemyLife", "playerMax", "enemyMax"   lives at the end and maxima
  "log"        in order: {"t", "turn": side, "turnNumber", "playerLife", "enemyLife", "energy"} at each
               turn start, and {"t", "hit": side, "action": id, "first": bool} at each hit
  "errors"     messages of errors raised inside the fight (for example draws that ran dry)
)";

std::string sideOf(Side side) {
  return sideName(side);
}

// The player's scripted moves: one entry each time the bar is armed.
class ScriptedPlayer {
public:
  explicit ScriptedPlayer(nlohmann::json moves) : moves_(std::move(moves)) {}
  bool done() const { return next_ >= moves_.size(); }
  void act(BattleEngine& engine, HeadlessHost& host) {
    const nlohmann::json& move = moves_[next_++];
    if (move.is_number_integer()) {
      const int slot = move.get<int>();
      engine.pressSkill(slot);
      engine.releaseSkill(slot);
    } else if (move == "refresh") {
      engine.pressRefresh();
      engine.releaseRefresh();
    } else if (move.is_string() && move.get<std::string>().rfind("item:", 0) == 0) {
      const std::string item = move.get<std::string>().substr(5);
      if (host.canUse(item)) {
        host.use(item);
        engine.useShopItem(item);
      }
    }
  }

private:
  nlohmann::json moves_;
  std::size_t next_ = 0;
};

nlohmann::json simulate(const nlohmann::json& in) {
  const std::uint64_t seed = in.value("seed", 1u);
  engine::Random creatureRandom(seed);
  FightCreatures creatures(creatureRandom);
  PlayableCreature* player = creatures.playable(in.value("creature", std::string("cat")));
  if (!player)
    throw std::invalid_argument("unknown creature");
  player->level = in.value("level", 1);
  for (int index : in.value("genes", std::vector<int>{}))
    player->skills.at(index).enabled = true;
  for (int index : in.value("upgrades", std::vector<int>{}))
    ++player->skills.at(index).upgrade;
  if (in.contains("slots"))
    player->skillSlots = in["slots"].get<int>();

  std::optional<EnemyRecord> enemy;
  if (in.contains("generated")) {
    const nlohmann::json& g = in["generated"];
    enemy = creatures.roster.returnGeneratedCreature(g.value("look", std::string("europe1-1")), g.value("level", 10),
                                                     g.value("factor", 0.5));
  } else if (const EnemyRecord* row =
                 creatures.roster.returnCreatureById(in.value("enemy", std::string("europe1-1")))) {
    enemy = *row;
  }
  if (!enemy)
    throw std::invalid_argument("unknown enemy");

  std::unique_ptr<engine::Random> logic;
  if (in.contains("draws"))
    logic = std::make_unique<engine::ScriptedRandom>(in["draws"].get<std::vector<double>>());
  else
    logic = std::make_unique<engine::Random>(seed);
  engine::Random botRandom(seed + 1);
  const nlohmann::json botIn = in.value("bot", nlohmann::json::object());
  BattleBot bot(botRandom, {botIn.value("refresh", 0.15), botIn.value("items", 0.1)});
  ScriptedPlayer scripted(in.value("moves", nlohmann::json::array()));

  NullBattleView view;
  HeadlessHost host;
  host.own({{"def_buff", 2}, {"curse", 2}, {"bers_buff", 2}, {"heal", 2}, {"cure", 2}, {"random_skills", 2}});
  engine::TraceCapture trace;
  HeadlessFight fight(creatures.fightAgainst(*player, *enemy), *logic, view, host);
  BattleEngine& engine = fight.engine();
  nlohmann::json log = nlohmann::json::array();
  engine.onTurnStart = [&](Side who) {
    log.push_back({{"t", fight.elapsed()},
                   {"turn", sideOf(who)},
                   {"turnNumber", engine.turnNumber},
                   {"playerLife", engine.playerLife},
                   {"enemyLife", engine.enemyLife},
                   {"energy", engine.energy}});
  };
  engine.beforeHit = [&](Side who, ActionType& action, bool first) {
    log.push_back({{"t", fight.elapsed()}, {"hit", sideOf(who)}, {"action", action.id}, {"first", first}});
  };

  nlohmann::json errors = nlohmann::json::array();
  const double limit = in.value("limit", 1800.0);
  try {
    fight.start();
    while (engine.result() < 0 && fight.elapsed() < limit) {
      if (engine.handlersAttached()) {
        if (!scripted.done())
          scripted.act(engine, host);
        else
          bot.act(engine, host);
      }
      if (!fight.step())
        break;
    }
  } catch (const std::exception& e) {
    errors.push_back(e.what());
  }

  for (const std::string& line : trace.lines())
    errors.push_back(line);
  return {{"result", engine.result() == 1   ? "win"
                     : engine.result() == 0 ? "loss"
                                            : "unfinished"},
          {"seconds", fight.elapsed()},
          {"turns", engine.turnNumber},
          {"playerLife", engine.playerLife},
          {"enemyLife", engine.enemyLife},
          {"playerMax", engine.fighter(Side::player).life},
          {"enemyMax", engine.fighter(Side::enemy).life},
          {"log", log},
          {"errors", errors}};
}

} // namespace

int main(int argc, char** argv) {
  if (argc > 1 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << help;
    return 0;
  }
  try {
    std::string text;
    if (argc > 1) {
      std::ifstream file(argv[1]);
      if (!file)
        throw std::runtime_error(std::string("cannot read ") + argv[1]);
      text.assign(std::istreambuf_iterator<char>(file), {});
    } else {
      text.assign(std::istreambuf_iterator<char>(std::cin), {});
    }
    const nlohmann::json in = text.empty() ? nlohmann::json::object() : nlohmann::json::parse(text);
    std::cout << simulate(in).dump(2) << "\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "fightsim: " << e.what() << "\n";
    return 1;
  }
}

// fightsim: plays one headless fight described in JSON and prints its outcome and turn log as JSON.
#include "battle/BattleBot.h"
#include "battle/FightCreatures.h"
#include "battle/HeadlessFight.h"
#include "battle/NullBattleView.h"
#include "engine/core/Trace.h"
#include "model/ItemActions.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Reads a fight from JSON, checks it field by field, plays it on virtual time and prints one JSON
// result. The input is checked and turned into creatures, random sources and moves before the
// fight starts; only a move's price or an item's stock has to wait for its turn. During the fight
// the engine's callbacks append log entries and the view adds figures to the newest one, so both
// share one log. Scripted moves come first and the bot takes over when they run out. Refused input
// travels as BadInput up to main, while other errors inside the fight go into the result.
const char* const help = R"(usage: fightsim [FILE]   (reads the fight from FILE, or from standard input)

Input, one JSON object (every field optional, no others allowed):
  "creature"   the player's kind: "dog", "cat" (default), "rat" or "turtle", fresh from its tables
  "level"      the player's level, 1 to 99 (default 1)
  "genes"      gene table positions to mutate, on top of the starting genes (default [])
  "upgrades"   gene table positions to upgrade once each, repeats allowed (default [])
  "slots"      the player's skill slots, 3 to 6 (default the creature's)
  "enemy"      a roster id such as "europe1-1" (default "europe1-1")
  "generated"  instead of "enemy": {"look": roster id, "level": 1 to 99, "factor": number in [0, 1)}, a
               challenge enemy as the rank ladder makes them
  "seed"       a whole number >= 0; seeds the logic draws, the bot's and the creatures' poison powers
               (default 1)
  "bot"        {"refresh": chance of one refresh a turn, "items": chance of one item a turn}, each in
               [0, 1] (default 0.15 and 0.1)
  "moves"      a list of the player's moves in order; the bot plays on when they run out. Each is
                 a slot number (0 to slots - 1): plays that skill and ends the turn; refused when its
                   price is above the mana left;
                 "refresh": deals the bar anew for its price; the turn goes on; refused when
                   unaffordable;
                 "item:<id>": uses a battle item; the turn goes on. The player owns two of each of
                   "def_buff", "curse", "bers_buff", "heal", "cure" and "random_skills"; an item used
                   cools down for 5 turns, and one that is used up or cooling is refused.
  "draws"      the logic draws in order, each in [0, 1); a fight that needs more stops with an error
  "limit"      seconds of fight time before giving up, above 0 and at most 86400 (default 1800)

Output, one JSON object:
  "result"     "win", "loss" or "unfinished" (the limit passed or the draws ran dry)
  "seconds"    fight time when the results opened (or when it stopped)
  "turns"      the turn counter at the end
  "playerLife", "enemyLife", "playerMax", "enemyMax"   lives at the end and maxima
  "log"        in order: {"t", "turn": side, "turnNumber", "playerLife", "enemyLife", "energy"} at each
               turn start, and {"t", "hit": side, "action": id, "first": bool} at each hit; an entry
               also carries what was shown after it, until the next entry:
                 "bars": [{"side", "shown", "crit"}] each change of a life as its bar shows it (the
                   number over the creature: a loss, or a gain as a negative number; ticks of heals and
                   poisons show after their turn start, spikes after the hit they answer)
                 "words": the words shown over the creatures as text keys with their numbers
                   ("evaded 5", "blocked 3", "stun", "attack", "your_turn", ...)
  "errors"     messages of errors raised inside the fight (for example draws that ran dry)

Bad input (not JSON, a field of the wrong type or outside its range, an unknown field, creature, enemy or
move, a refused move) prints "fightsim: " and what is wrong on standard error and exits with 2.
)";

// Input that the simulator refuses; the message names the field and what it must be.
class BadInput : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The complete list of top-level keys: simulate refuses a key that is missing here, so a new field
// has to be added here as well as read.
const std::set<std::string> fields = {"creature",  "level", "genes", "upgrades", "slots", "enemy",
                                      "generated", "seed",  "bot",   "moves",    "draws", "limit"};
// Serves twice: readMoves checks item names against it, and simulate stocks the player from it.
const std::set<std::string> battleItems = {"def_buff", "curse", "bers_buff", "heal", "cure", "random_skills"};
constexpr int kTopLevel = 99;
constexpr double kLongestFight = 86400;

// Dumping keeps the JSON form in messages, so the text "5" appears with its quotes and can be told
// from the number 5.
std::string shown(const nlohmann::json& value) {
  return value.dump();
}

// Stream formatting drops trailing zeros: 1 prints as "1", where std::to_string would give
// "1.000000".
std::string figure(double x) {
  std::ostringstream out;
  out << x;
  return out.str();
}

// Reads the fields of one input object, each checked for its type and range.
class Reader {
public:
  // Only a reference to the input is kept, so the JSON must outlive the reader; a temporary must
  // not be passed.
  Reader(const nlohmann::json& in, std::string where) : in_(in), where_(std::move(where)) {
    if (!in_.is_object())
      throw BadInput(where_ + " must be a JSON object, not " + shown(in_));
  }

  bool has(const char* key) const { return in_.contains(key); }

  // The fallback is returned without a range check, so the caller answers for it.
  long long integer(const char* key, long long lo, long long hi, long long fallback) const {
    if (!has(key))
      return fallback;
    return integerIn(in_[key], name(key), lo, hi);
  }

  double number(const char* key, double lo, double hi, bool hiIncluded, double fallback) const {
    if (!has(key))
      return fallback;
    const nlohmann::json& value = in_[key];
    // A value that is not a number becomes NAN, and comparisons with NAN are false. The negated
    // test below then refuses wrong types and out-of-range numbers with one message.
    const double x = value.is_number() ? value.get<double>() : NAN;
    if (!(x >= lo && (hiIncluded ? x <= hi : x < hi)))
      throw BadInput(name(key) + " must be a number in [" + figure(lo) + ", " + figure(hi) + (hiIncluded ? "]" : ")") +
                     ", not " + shown(value));
    return x;
  }

  std::string text(const char* key, const std::string& fallback) const {
    if (!has(key))
      return fallback;
    if (!in_[key].is_string())
      throw BadInput(name(key) + " must be a text, not " + shown(in_[key]));
    return in_[key].get<std::string>();
  }

  const nlohmann::json& list(const char* key) const {
    // Static, because the function returns a reference that has to stay valid after the call.
    static const nlohmann::json empty = nlohmann::json::array();
    if (!has(key))
      return empty;
    if (!in_[key].is_array())
      throw BadInput(name(key) + " must be a list, not " + shown(in_[key]));
    return in_[key];
  }

  // Errors name the element, as in "genes[2]", and `range` is appended to the message to say where
  // the limits come from.
  std::vector<int> integers(const char* key, long long lo, long long hi, const std::string& range) const {
    std::vector<int> out;
    const nlohmann::json& values = list(key);
    for (std::size_t i = 0; i < values.size(); ++i)
      out.push_back(static_cast<int>(integerIn(values[i], name(key) + "[" + std::to_string(i) + "]", lo, hi, range)));
    return out;
  }

  // Top-level fields go by their bare name, as "level"; nested ones carry their object, as
  // "generated.level".
  std::string name(const char* key) const { return where_ == "the fight" ? std::string(key) : where_ + "." + key; }

  static long long integerIn(const nlohmann::json& value, const std::string& what, long long lo, long long hi,
                             const std::string& range = "") {
    // Goes by the JSON type, not the value: 3 is accepted and 3.0 is refused.
    const bool whole = value.is_number_integer();
    // The limits are compared as doubles, so an unsigned 10000000000000000000 is refused as too
    // large instead of turning negative in a conversion to long long.
    if (!whole || value.get<double>() < static_cast<double>(lo) || value.get<double>() > static_cast<double>(hi))
      throw BadInput(what + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + range +
                     ", not " + shown(value));
    return value.get<long long>();
  }

private:
  const nlohmann::json& in_;
  std::string where_;
};

// One scripted move, checked against what the fight allows before it is played.
struct Move {
  // The kind decides which field counts: `slot` for a skill, `item` for an item, neither for a
  // refresh.
  enum class Kind { skill, refresh, item } kind;
  int slot = 0;
  std::string item;
};

// Checks the form of the whole list before the fight, so a misspelt tenth move is reported without
// playing nine. With 4 slots the numbers 0 to 3 pass. Whether a move can be paid for is known only
// when ScriptedPlayer plays it.
std::vector<Move> readMoves(const nlohmann::json& moves, int slots) {
  std::vector<Move> out;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const nlohmann::json& move = moves[i];
    const std::string what = "moves[" + std::to_string(i) + "]";
    // Takes fractions too, so that 1.5 gets the whole-number message and not the general one
    // below.
    if (move.is_number()) {
      out.push_back({Move::Kind::skill,
                     static_cast<int>(Reader::integerIn(move, what, 0, slots - 1, " (the player's slots)")), ""});
    } else if (move == "refresh") {
      out.push_back({Move::Kind::refresh, 0, ""});
    } else if (move.is_string() && move.get<std::string>().rfind("item:", 0) == 0 &&
               battleItems.count(move.get<std::string>().substr(5))) {
      // The prefix "item:" has 5 characters, so "item:heal" leaves "heal".
      out.push_back({Move::Kind::item, 0, move.get<std::string>().substr(5)});
    } else {
      throw BadInput(what + " must be a slot number, \"refresh\" or \"item:<id>\" of a battle item (see --help), not " +
                     shown(move));
    }
  }
  return out;
}

// The player's scripted moves: each is played when the bar is armed, or refused when the fight does not allow it.
class ScriptedPlayer {
public:
  explicit ScriptedPlayer(std::vector<Move> moves) : moves_(std::move(moves)) {}
  bool done() const { return next_ >= moves_.size(); }
  // Plays the next move; true when the turn goes on (an item), so that the move after it comes at once.
  bool act(BattleEngine& engine, HeadlessHost& host) {
    // There is no bounds check here: the caller must have seen done() return false.
    const Move& move = moves_[next_];
    const std::string what = "moves[" + std::to_string(next_) + "]";
    // Moves on before the move is played; `what` already holds the old index for the messages.
    ++next_;
    switch (move.kind) {
    case Move::Kind::skill:
      // Tested only now because the mana and the price depend on how the fight has gone. A price
      // equal to the mana left is allowed.
      if (engine.cost(move.slot) > engine.energy)
        throw BadInput(what + ": slot " + std::to_string(move.slot) + " costs " +
                       std::to_string(engine.cost(move.slot)) + " mana and the player has " +
                       std::to_string(engine.energy) + " at turn " + std::to_string(engine.turnNumber));
      engine.pressSkill(move.slot);
      engine.releaseSkill(move.slot);
      return false;
    case Move::Kind::refresh:
      if (engine.refreshCost > engine.energy)
        throw BadInput(what + ": the refresh costs " + std::to_string(engine.refreshCost) +
                       " mana and the player has " + std::to_string(engine.energy) + " at turn " +
                       std::to_string(engine.turnNumber));
      engine.pressRefresh();
      engine.releaseRefresh();
      // Returns false although the turn goes on: simulate then steps the fight before it asks for
      // another move.
      return false;
    case Move::Kind::item:
      if (!ItemActions::canUse(host.items, move.item))
        throw BadInput(what + ": \"" + move.item + "\" is used up or cooling down at turn " +
                       std::to_string(engine.turnNumber));
      // The host's stock is charged here, separately from the effect in the engine, so that the
      // next canUse sees this use.
      ItemActions::takeOne(host.items, move.item);
      engine.useShopItem(move.item);
      return true;
    }
    return false;
  }

private:
  std::vector<Move> moves_;
  std::size_t next_ = 0;
};

// Adds what the fight shows to the log entry it follows.
class FiguresView : public NullBattleView {
public:
  // Shares simulate's log by reference, so entries pushed by the engine's callbacks are the ones
  // decorated here.
  explicit FiguresView(nlohmann::json& log) : log_(log) {}
  // The side written is the opposite of `who`. The amount is cut toward zero: 12.7 is logged as 12
  // and -3.9 as -3. A change that comes before the first entry has nothing to attach to and is
  // dropped.
  void animateHpBar(Side who, double dmg, bool isCrit, int, int, double) override {
    if (log_.empty())
      return;
    // The first push creates the "bars" list, so an entry without changes has no such key.
    log_.back()["bars"].push_back(
        {{"side", sideName(opposite(who))}, {"shown", static_cast<long long>(std::trunc(dmg))}, {"crit", isCrit}});
  }
  void addTextOnCreature(Side, const FloatingText& text) override {
    // Texts without a custom text are left out, as are those shown before the first entry.
    if (!log_.empty() && !text.customText.empty())
      log_.back()["words"].push_back(text.customText);
  }
  bool showsTexts() const override { return true; }

private:
  nlohmann::json& log_;
};

// Order matters here: the creature comes first because its gene table and slots set the ranges of
// later fields, and the log, view and host come before the fight that uses them.
nlohmann::json simulate(const nlohmann::json& in) {
  const Reader read(in, "the fight");
  // A misspelt key would otherwise leave its field at the default and quietly play a different
  // fight.
  for (const auto& [key, value] : in.items())
    if (!fields.count(key))
      throw BadInput("unknown field \"" + key + "\" (see --help)");

  // The upper limit is that of long long, so the cast to unsigned changes no accepted value.
  const std::uint64_t seed =
      static_cast<std::uint64_t>(read.integer("seed", 0, std::numeric_limits<long long>::max(), 1));
  engine::Random creatureRandom(seed);
  FightCreatures creatures(creatureRandom);
  const std::string kind = read.text("creature", "cat");
  PlayableCreature* player = creatures.playable(kind);
  if (!player)
    throw BadInput("creature must be \"dog\", \"cat\", \"rat\" or \"turtle\", not " + shown(in["creature"]));
  player->level = static_cast<int>(read.integer("level", 1, kTopLevel, 1));
  // The highest valid index, used as the inclusive upper limit for both gene lists.
  const long long last = static_cast<long long>(player->skills.size()) - 1;
  const std::string table = " (the " + kind + "'s gene table)";
  // Naming a gene twice changes nothing more, since the flag is only set.
  for (int index : read.integers("genes", 0, last, table))
    player->skills[index].enabled = true;
  // Repeats add up: [2, 2] raises the upgrade of position 2 by two.
  for (int index : read.integers("upgrades", 0, last, table))
    ++player->skills[index].upgrade;
  // Has to be set before readMoves, which takes its slot range from it.
  player->skillSlots = static_cast<int>(read.integer("slots", 3, 6, player->skillSlots));

  std::optional<EnemyRecord> enemy;
  if (read.has("generated")) {
    if (read.has("enemy"))
      throw BadInput("give either enemy or generated, not both");
    const Reader g(in["generated"], "generated");
    const std::string look = g.text("look", "europe1-1");
    // Looked up first so that an unknown id is refused as bad input before a creature is generated
    // from it.
    if (!creatures.roster.returnCreatureById(look))
      throw BadInput("generated.look must be a roster id such as \"europe1-1\", not " + shown(look));
    enemy = creatures.roster.returnGeneratedCreature(look, static_cast<int>(g.integer("level", 1, kTopLevel, 10)),
                                                     g.number("factor", 0, 1, false, 0.5));
  } else {
    const std::string id = read.text("enemy", "europe1-1");
    const EnemyRecord* row = creatures.roster.returnCreatureById(id);
    if (!row)
      throw BadInput("enemy must be a roster id such as \"europe1-1\", not " + shown(id));
    // Copies the row, so both branches leave an enemy record owned by this function.
    enemy = *row;
  }

  std::unique_ptr<engine::Random> logic;
  // The presence of the field decides, not its length: an empty list still selects scripted draws
  // and not the seeded ones.
  if (read.has("draws")) {
    std::vector<double> draws;
    const nlohmann::json& values = read.list("draws");
    for (std::size_t i = 0; i < values.size(); ++i) {
      // NAN again makes the one range test refuse values that are not numbers.
      const double x = values[i].is_number() ? values[i].get<double>() : NAN;
      if (!(x >= 0 && x < 1))
        throw BadInput("draws[" + std::to_string(i) + "] must be a number in [0, 1), not " + shown(values[i]));
      draws.push_back(x);
    }
    logic = std::make_unique<engine::ScriptedRandom>(draws);
  } else {
    logic = std::make_unique<engine::Random>(seed);
  }
  // The bot has its own generator, seeded one higher, so its choices take nothing from the logic
  // draws; with seed 1 it starts from 2.
  engine::Random botRandom(seed + 1);
  // A named object, since the reader below keeps a reference and would outlive a temporary.
  const nlohmann::json noBot = nlohmann::json::object();
  const Reader botIn(read.has("bot") ? in["bot"] : noBot, "bot");
  BattleBot bot(botRandom, {botIn.number("refresh", 0, 1, true, 0.15), botIn.number("items", 0, 1, true, 0.1)});
  ScriptedPlayer scripted(readMoves(read.list("moves"), player->skillSlots));
  const double limit = read.number("limit", 0, kLongestFight, true, 1800);
  // The range check above includes its lower end, so 0 gets through and is refused here. The
  // default 1800 passes, so in["limit"] is read only when the input has it.
  if (limit <= 0)
    throw BadInput("limit must be above 0, not " + shown(in["limit"]));

  nlohmann::json log = nlohmann::json::array();
  FiguresView view(log);
  HeadlessHost host;
  for (const std::string& item : battleItems)
    host.items.at(item).num = 2;
  // Starts before the fight is built, so that trace lines from its construction are captured too.
  engine::TraceCapture trace;
  HeadlessFight fight(creatures.fightAgainst(*player, *enemy), *logic, view, host);
  BattleEngine& engine = fight.engine();
  // The callbacks capture locals by reference, which holds because the fight runs entirely inside
  // this function.
  engine.onTurnStart = [&](Side who) {
    log.push_back({{"t", fight.elapsed()},
                   {"turn", sideName(who)},
                   {"turnNumber", engine.turnNumber},
                   {"playerLife", engine.playerLife},
                   {"enemyLife", engine.enemyLife},
                   {"energy", engine.energy}});
  };
  // The entry is pushed before the hit lands, so the life changes and words the hit causes attach
  // to it and not to the turn start.
  engine.beforeHit = [&](Side who, ActionType& action, bool first) {
    log.push_back({{"t", fight.elapsed()}, {"hit", sideName(who)}, {"action", action.id}, {"first", first}});
  };

  nlohmann::json errors = nlohmann::json::array();
  try {
    fight.start();
    // A negative result means undecided. The limit is tested between steps, so the time reported
    // can pass it a little.
    while (engine.result() < 0 && fight.elapsed() < limit) {
      // Moves are made only while the bar takes input; otherwise the loop just steps the fight.
      if (engine.handlersAttached()) {
        // An item leaves the bar armed and schedules nothing to wait for: the next move follows in this turn.
        if (!scripted.done()) {
          // The jump back tests the result and the bar again before the next move, as the item may
          // have changed either.
          if (scripted.act(engine, host))
            continue;
        } else {
          // Also takes over in the middle of a turn, when the last scripted move was an item.
          bot.act(engine, host.items);
        }
      }
      // When step() returns false the loop ends even below the limit; with no winner yet the
      // result is "unfinished".
      if (!fight.step())
        break;
    }
  } catch (const BadInput&) {
    // BadInput is a std::exception too, so this handler has to stand first; otherwise a refused
    // move would end up in "errors" with exit status 0.
    throw;
  } catch (const std::exception& e) {
    // The error is recorded and not passed on, so the log up to that point is still printed.
    errors.push_back(e.what());
  }

  // Trace lines follow the caught exception's message, whichever of them came first in the fight.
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
  // Recognised only as the first argument, before it could be taken for a file name.
  if (argc > 1 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << help;
    return 0;
  }
  try {
    if (argc > 2)
      throw BadInput("one input file at most (see --help)");
    std::string text;
    if (argc > 1) {
      std::ifstream file(argv[1]);
      if (!file)
        throw BadInput(std::string("cannot read ") + argv[1]);
      text.assign(std::istreambuf_iterator<char>(file), {});
    } else {
      text.assign(std::istreambuf_iterator<char>(std::cin), {});
    }
    // Empty input stays an empty object and plays the default fight: a level 1 cat against
    // "europe1-1" with seed 1.
    nlohmann::json in = nlohmann::json::object();
    if (!text.empty()) {
      in = nlohmann::json::parse(text, nullptr, false);
      // Parsing ran with exceptions turned off, so a syntax error shows up as a discarded value
      // and can be reported as bad input.
      if (in.is_discarded())
        throw BadInput("the input is not JSON");
    }
    // Printing starts after simulate has returned, so refused input leaves standard output empty.
    std::cout << simulate(in).dump(2) << "\n";
    return 0;
  } catch (const BadInput& e) {
    std::cerr << "fightsim: " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    // Failures other than bad input that escape simulate, such as one while the fight is being set
    // up, give 1 so that scripts can tell the two apart.
    std::cerr << "fightsim: " << e.what() << "\n";
    return 1;
  }
}

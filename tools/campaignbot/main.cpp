// campaignbot: plays the whole campaign from a fresh save (or a given save slot) through the real scenes,
// headless on virtual time, and writes a JSON-lines log of every fight and the final decoded record.
#include "CampaignBot.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// Turns the command line into the bot's options, runs the bot once and maps the result to an exit
// status. The bot writes its own lines to the chosen stream during the run, and main then adds the
// outcome, the record and the slot, in that order. A bad argument or a file that cannot be opened
// ends the program with 2 before the bot exists.
const char* const help = R"(usage: campaignbot [--seed N] [--stop CUP|all] [--start FILE] [--out FILE] [--step S]

  --seed N      seeds the bot's own draws and the game's clock (default 1)
  --step S      runs the game in frames of S seconds while the bot watches or waits (default 1/60); a
                longer frame plays faster with fewer looks
  --stop CUP    stops after the end of that cup, as "africa1" (default all: the whole campaign)
  --start FILE  a save slot to start from: a JSON object of the slot's entries, or the log's last line
                {"slot": ...}; default a fresh save
  --out FILE    the JSON-lines log (default standard output): one line a fight {"ticket", "outcome", "turns", "items" used,
                "seconds" of fight, "virtualSeconds" since the start, "coins", "gems", "level"}, one a cup's end
                {"cupEnd", ...}, then {"outcome": {...}}, {"record": the decoded main entry} and {"slot": the
                save slot's entries}

The generated assets are read from KORVAXA_ASSETS (default the build's). The exit status is 0 when the stop
point was reached with no error in the game's trace, and 1 otherwise.
)";

} // namespace

int main(int argc, char** argv) {
  // The last argument 0 leaves a variable the caller has already set, so these are defaults only.
  // The dummy drivers let SDL run without a screen or a sound device.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("KORVAXA_ASSETS", KORVAXA_ASSETS_DIR, 0);
  CampaignBot::Options options;
  std::ofstream out;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that comes last without its value fails every test below and falls to the help
    // text with status 2.
    const bool hasValue = i + 1 < argc;
    if (arg == "--seed" && hasValue) {
      options.seed = std::stoull(argv[++i]);
    } else if (arg == "--step" && hasValue) {
      options.step = std::stod(argv[++i]);
    } else if (arg == "--stop" && hasValue) {
      options.stopAt = argv[++i];
    } else if (arg == "--start" && hasValue) {
      std::ifstream in(argv[++i]);
      if (!in) {
        std::cerr << "campaignbot: cannot read " << argv[i] << "\n";
        return 2;
      }
      const nlohmann::json start = nlohmann::json::parse(in);
      // A log's last line wraps the entries in "slot"; a plain object has no such key, so value()
      // gives back the object itself.
      options.start = start.value("slot", start).get<engine::MemoryStorage::Entries>();
    } else if (arg == "--out" && hasValue) {
      out.open(argv[++i]);
      if (!out) {
        std::cerr << "campaignbot: cannot write " << argv[i] << "\n";
        return 2;
      }
    } else {
      std::cerr << help;
      return arg == "--help" ? 0 : 2;
    }
  }
  std::ostream& log = out.is_open() ? out : std::cout;
  // The options hold a bare pointer, so the stream has to outlive the bot; both candidates do.
  options.log = &log;

  const auto started = std::chrono::steady_clock::now();
  CampaignBot bot(options);
  const CampaignBot::Outcome outcome = bot.run();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // The object is built in full before it is written, so trace lines that traceErrors() logs on
  // the way come out ahead of the outcome line.
  log << nlohmann::json{{"outcome",
                         {{"reached", outcome.reached},
                          {"where", outcome.where},
                          {"why", outcome.why},
                          {"traceErrors", bot.traceErrors()},
                          {"fights", bot.fights()},
                          {"losses", bot.losses()},
                          {"virtualHours", bot.virtualHours()},
                          {"wallSeconds", wall}}}}
             .dump()
      << '\n';
  log << nlohmann::json{{"record", bot.finalRecord()}}.dump() << '\n';
  // Written last, in the shape that --start unwraps, so a later run can go on from it.
  log << nlohmann::json{{"slot", bot.finalSlot()}}.dump() << '\n';
  if (!outcome.reached)
    std::cerr << "campaignbot: stopped at " << outcome.where << ": " << outcome.why << "\n";
  // A run that reached its stop point still gives 1 when the trace holds an error.
  return outcome.reached && bot.traceErrors() == 0 ? 0 : 1;
}

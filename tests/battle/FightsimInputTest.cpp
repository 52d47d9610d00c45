/*
 * Starts the command-line fight simulator as a child process and checks what a user would see of
 * it, the text and the exit code. A helper writes the JSON to a temporary file, passes its path
 * through the shell and gathers the output in one string. Faulty input must give exit code 2 and
 * one exact message; a playable fight and the help must give 0. The helper waits for the program
 * to end before it returns, so runs within one process do not overlap.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The code stays -1 when the pipe cannot be opened or the process does not exit normally, so it
// can match neither 0 nor 2.
struct Outcome {
  int code = -1;
  std::string output;
};

// Runs the simulator on `input` (or with `arguments` alone), standard error joined to standard output.
Outcome fightsim(const std::string& input, const std::string& arguments = "") {
  // The process id keeps test processes that run side by side from overwriting each other's input.
  // Calls within one process reuse the name.
  const auto file = std::filesystem::temp_directory_path() / ("fightsim-" + std::to_string(getpid()) + ".json");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the program opens it.
  std::ofstream(file) << input;
  // The pipe carries standard output alone, so without the redirection error messages would be
  // missing from the result.
  const std::string command = std::string(FIGHTSIM) + " " + (arguments.empty() ? file.string() : arguments) + " 2>&1";
  Outcome run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe)
    return run;
  char buffer[4096];
  // Reading until fread gives 0 drains the pipe before pclose waits; a program blocked on a full
  // pipe would never end.
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    run.output.append(buffer, n);
  // This is a wait status, not the exit code: on Linux an exit with 2 arrives as 512 and has to be
  // unpacked. The program has ended by now, so its input file can go.
  const int status = pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::filesystem::remove(file);
  return run;
}

} // namespace

TEST(FightsimInput, BadInputIsAnsweredWithItsFaultAndExitTwo) {
  struct Case {
    const char* input;
    const char* message;
  };
  // Many values sit just outside a limit: slots 2 and 7 around 3 to 6, gene 73 after 72. A draw of
  // 1.0 is refused because that range is half open. The last two scripts are well formed and break
  // a rule of play, so their messages name the turn.
  const Case cases[] = {
      {"{", "the input is not JSON"},
      {"[1, 2]", "the fight must be a JSON object, not [1,2]"},
      {R"({"sead": 1})", "unknown field \"sead\" (see --help)"},
      {R"({"draws": [0.5, 1.0]})", "draws[1] must be a number in [0, 1), not 1.0"},
      {R"({"draws": [-0.25]})", "draws[0] must be a number in [0, 1), not -0.25"},
      {R"({"draws": ["half"]})", "draws[0] must be a number in [0, 1), not \"half\""},
      {R"({"draws": 0.5})", "draws must be a list, not 0.5"},
      {R"({"genes": [73]})", "genes[0] must be a whole number from 0 to 72 (the cat's gene table), not 73"},
      {R"({"upgrades": [-1]})", "upgrades[0] must be a whole number from 0 to 72 (the cat's gene table), not -1"},
      {R"({"slots": 7})", "slots must be a whole number from 3 to 6, not 7"},
      {R"({"slots": 2})", "slots must be a whole number from 3 to 6, not 2"},
      {R"({"level": 1e10})", "level must be a whole number from 1 to 99, not 10000000000.0"},
      {R"({"level": 0})", "level must be a whole number from 1 to 99, not 0"},
      {R"({"level": "7"})", "level must be a whole number from 1 to 99, not \"7\""},
      {R"({"seed": -1})", "seed must be a whole number from 0 to 9223372036854775807, not -1"},
      {R"({"creature": "fox"})", "creature must be \"dog\", \"cat\", \"rat\" or \"turtle\", not \"fox\""},
      {R"({"creature": 5})", "creature must be a text, not 5"},
      {R"({"enemy": "europe9-9"})", "enemy must be a roster id such as \"europe1-1\", not \"europe9-9\""},
      {R"({"generated": [1]})", "generated must be a JSON object, not [1]"},
      {R"({"generated": {"factor": 1}})", "generated.factor must be a number in [0, 1), not 1"},
      {R"({"generated": {"level": 1000}})", "generated.level must be a whole number from 1 to 99, not 1000"},
      {R"({"generated": {"look": "mars1-1"}})",
       "generated.look must be a roster id such as \"europe1-1\", not \"mars1-1\""},
      {R"({"bot": {"refresh": 2}})", "bot.refresh must be a number in [0, 1], not 2"},
      {R"({"limit": 0})", "limit must be above 0, not 0"},
      {R"({"moves": 3})", "moves must be a list, not 3"},
      {R"({"moves": {"0": 1}})", "moves must be a list, not {\"0\":1}"},
      {R"({"moves": [5]})", "moves[0] must be a whole number from 0 to 2 (the player's slots), not 5"},
      {R"({"moves": ["fly"]})",
       "moves[0] must be a slot number, \"refresh\" or \"item:<id>\" of a battle item (see --help), not \"fly\""},
      {R"({"moves": ["item:slot"]})",
       "moves[0] must be a slot number, \"refresh\" or \"item:<id>\" of a battle item (see --help), not \"item:slot\""},
      // At the first turn 3 mana buy one refresh; its loan leaves 1.
      {R"({"moves": ["refresh", "refresh"]})", "moves[1]: the refresh costs 3 mana and the player has 1 at turn 1"},
      {R"({"moves": ["item:heal", "item:heal"]})", "moves[1]: \"heal\" is used up or cooling down at turn 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const Outcome run = fightsim(c.input);
    EXPECT_EQ(run.code, 2);
    // The whole output is compared, so an extra line fails the case as well.
    EXPECT_EQ(run.output, std::string("fightsim: ") + c.message + "\n");
  }
  const Outcome missing = fightsim("", "/nonexistent/fight.json");
  EXPECT_EQ(missing.code, 2);
  EXPECT_EQ(missing.output, "fightsim: cannot read /nonexistent/fight.json\n");
}

// Either result passes, since the seed's winner is not the point. The searches are for plain text,
// so the blank after each colon in the printed JSON matters too.
TEST(FightsimInput, ItemsDoNotEndTheTurnAndEachHitCarriesWhatItsBarsShowed) {
  const Outcome run = fightsim(R"({"seed": 3, "moves": ["item:def_buff", "item:curse", 0]})");
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_TRUE(run.output.find("\"result\": \"win\"") != std::string::npos ||
              run.output.find("\"result\": \"loss\"") != std::string::npos)
      << run.output.substr(0, 400);
  EXPECT_NE(run.output.find("\"bars\""), std::string::npos);
  EXPECT_NE(run.output.find("\"shown\""), std::string::npos);
  EXPECT_NE(run.output.find("\"errors\": []"), std::string::npos);
}

// Searching for bars and words with their quotes finds them as JSON field names, not as ordinary
// words in the help text.
TEST(FightsimInput, HelpNamesTheItemsAScriptCanUseAndThePerHitFigures) {
  const Outcome run = fightsim("", "--help");
  EXPECT_EQ(run.code, 0);
  for (const char* word : {"def_buff", "curse", "bers_buff", "heal", "cure", "random_skills", "\"bars\"", "\"words\"",
                           "evaded", "blocked", "exits with 2"})
    EXPECT_NE(run.output.find(word), std::string::npos) << word;
}

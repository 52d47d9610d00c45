// Two games as two processes fight each other through a real roomd on 127.0.0.1.
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Plays whole duels between separate processes and judges them by what they leave behind. Each
// test starts a room server on a loopback port and then two player processes, one after the other,
// waits for both to exit, and compares the JSON reports they wrote, in three of the tests with
// counts of phrases in the server's log. The server object has to stay alive until both players
// are done, because its destructor ends the server. Reports and logs are named after the test, so
// two tests must not share a name.
extern char** environ;

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

const std::string kDir = PVP_DUEL_DIR;

// A port nothing listens on now.
std::uint16_t freePort() {
  // The port in the zeroed address is 0, which asks the kernel to pick an unused one; getsockname
  // then reads the choice back. The socket is closed so that roomd can bind the same number.
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  close(s);
  return ntohs(address.sin_port);
}

// A file that can't be opened gives an empty string, not an error. The startup wait in Roomd needs
// this, since it may look before the log exists.
std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A child process with its output in a file.
class Process {
public:
  // The arguments are taken by value because posix_spawn wants writable char pointers; they point
  // into this copy, which lives until the spawn has returned. The first argument must be a full
  // path, as posix_spawn does not search PATH.
  Process(std::vector<std::string> args, const std::string& log) {
    std::vector<char*> argv;
    for (std::string& arg : args)
      argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Stderr becomes a copy of the stdout opened just before, so both share one file offset and
    // don't overwrite each other. Swapping the two steps would send stderr to the parent's stdout.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Process() {
    // A pid of -1 must not reach kill, where it means every process we may signal. A child that
    // wait has reaped is skipped too, since its pid may belong to another process by then.
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  // The exit status, or -1 when it did not end in time (it is then ended).
  int wait(std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      // WNOHANG makes this a poll, so the limit can be kept; a plain waitpid would block for as
      // long as the child runs.
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        // A child ended by a signal has no exit status and also gives -1, so a crash can't pass
        // for exit code 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(50ms);
    }
    return -1;
  }

private:
  pid_t pid_ = -1;
  bool exited_ = false;
};

// roomd on a free loopback port, its log in a file.
class Roomd {
public:
  explicit Roomd(const std::string& name)
      : port(freePort()), log(kDir + "/" + name + "-roomd.log"),
        process_({ROOMD, "--listen", "127.0.0.1:" + std::to_string(port)}, log) {
    // Up to 100 looks 50 ms apart, about 5 s, for the line that says the server accepts
    // connections. Players started sooner could be refused.
    for (int i = 0; i < 100 && slurp(log).find("listening") == std::string::npos; ++i)
      std::this_thread::sleep_for(50ms);
  }
  int count(const std::string& fragment) const {
    const std::string text = slurp(log);
    int n = 0;
    // The log is read afresh on each call, so the count covers what the server has written up to
    // now.
    for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
      ++n;
    return n;
  }

  std::uint16_t port;
  std::string log;

private:
  // Stays last: members are built in declaration order, and the process needs port and log for its
  // arguments.
  Process process_;
};

struct Duel {
  json first;
  json second;
};

// Two players, the second a moment after the first so that it finds the first one's room; `firstOnly` goes to
// the first alone.
Duel fight(const std::string& name, const std::vector<std::string>& extra, Roomd& roomd,
           const std::vector<std::string>& firstOnly = {}) {
  const auto player = [&](const std::string& which) {
    std::vector<std::string> args = {PVP_DUEL, "--port", std::to_string(roomd.port), "--out",
                                     kDir + "/" + name + "-" + which + ".json"};
    args.insert(args.end(), extra.begin(), extra.end());
    if (which == "first")
      args.insert(args.end(), firstOnly.begin(), firstOnly.end());
    return args;
  };
  // Reports of an earlier run are removed, so a player that dies before writing can't be judged by
  // an old file.
  for (const char* which : {"first", "second"})
    std::remove((kDir + "/" + name + "-" + which + ".json").c_str());
  Process first(player("first"), kDir + "/" + name + "-first.log");
  std::this_thread::sleep_for(1500ms);
  Process second(player("second"), kDir + "/" + name + "-second.log");
  // EXPECT lets the second player be waited for even when the first failed. The second wait begins
  // after the first ends, so together they can take 600 s.
  EXPECT_EQ(first.wait(300s), 0) << slurp(kDir + "/" + name + "-first.log");
  EXPECT_EQ(second.wait(300s), 0) << slurp(kDir + "/" + name + "-second.log");
  // A missing or cut-off report makes json::parse throw, which gtest reports as a failure of the
  // test.
  return {json::parse(slurp(kDir + "/" + name + "-first.json")),
          json::parse(slurp(kDir + "/" + name + "-second.json"))};
}

// Each device's lives at the same turn start agree: ours is the other's view of its enemy, up to what the
// profile's whole-percent stats shift between two lives syncs.
void livesAgree(const json& a, const json& b) {
  // One side may record a turn start more than the other at the end of the fight, so the shared
  // ones are compared.
  const std::size_t turns = std::min(a["turns"].size(), b["turns"].size());
  ASSERT_GT(turns, 2u);
  // A tenth of the larger starting life, in whole numbers: 805 and 640 allow a difference of 80.
  const int tolerance = std::max(a["maxLives"][0].get<int>(), b["maxLives"][0].get<int>()) / 10;
  for (std::size_t i = 0; i < turns; ++i) {
    const json& mine = a["turns"][i];
    const json& theirs = b["turns"][i];
    // An entry holds who moves, our life and the enemy's life, hence the crossed indexes 1 and 2
    // below.
    EXPECT_NE(mine[0], theirs[0]) << "turn start " << i << ": each sees the other side moving";
    EXPECT_NEAR(mine[1].get<int>(), theirs[2].get<int>(), tolerance) << "turn start " << i;
    EXPECT_NEAR(mine[2].get<int>(), theirs[1].get<int>(), tolerance) << "turn start " << i;
  }
}

TEST(PvpDuel, TwoGamesFindEachOtherAtRandomAndFightToTheEnd) {
  Roomd roomd("random");
  const Duel duel = fight("random", {}, roomd);
  ASSERT_TRUE(duel.first.contains("result") && duel.second.contains("result"));
  EXPECT_EQ(roomd.count("started the game"), 1);
  EXPECT_EQ(duel.first["arena"], duel.second["arena"]);
  EXPECT_NE(duel.first["result"], duel.second["result"]);
  livesAgree(duel.first, duel.second);
  // Either side may win, so the roles are read from the first report; the results were checked to
  // differ.
  const json& winner = duel.first["result"] == "win" ? duel.first : duel.second;
  const json& loser = duel.first["result"] == "win" ? duel.second : duel.first;
  // Both level 10: a win adds 80 after the entry's 25, a loss 15, and no result leaves fewer than no points.
  EXPECT_EQ(winner["after"]["multiplayer"]["wins"], 1);
  // The entry books a loss in advance, so 0 here means that the win took it back.
  EXPECT_EQ(winner["after"]["multiplayer"]["loses"], 0);
  EXPECT_EQ(winner["after"]["multiplayer"]["points"], 55);
  EXPECT_EQ(winner["after"]["multiplayer"]["streak"], 1);
  EXPECT_EQ(loser["after"]["multiplayer"]["wins"], 0);
  EXPECT_EQ(loser["after"]["multiplayer"]["loses"], 1);
  EXPECT_EQ(loser["after"]["multiplayer"]["points"], 0);
  for (const json* side : {&winner, &loser})
    EXPECT_EQ((*side)["after"]["energy"], 25);
}

TEST(PvpDuel, AFightInAFriendsRoomChangesNoRecord) {
  Roomd roomd("private");
  const Duel duel = fight("private", {"--room", "friends"}, roomd);
  ASSERT_TRUE(duel.first.contains("result") && duel.second.contains("result"));
  EXPECT_NE(duel.first["result"], duel.second["result"]);
  for (const json* side : {&duel.first, &duel.second}) {
    EXPECT_EQ((*side)["after"]["multiplayer"], (*side)["before"]["multiplayer"]);
    // The fight against a random opponent leaves 25; this one must leave 50.
    EXPECT_EQ((*side)["after"]["energy"], 50);
  }
}

TEST(PvpDuel, ASocketDroppedMidFightPausesBothSidesAndTheFightGoesOnAfterTheRecovery) {
  Roomd roomd("drop");
  // The options go to the first player alone, yet both reports must show the pause, because the
  // room stops for both.
  const Duel duel = fight("drop", {}, roomd, {"--drop-at", "4", "--offline", "2"});
  ASSERT_TRUE(duel.first.contains("result") && duel.second.contains("result"));
  EXPECT_EQ(roomd.count("paused"), 1);
  EXPECT_EQ(roomd.count("recovered"), 1);
  for (const json* side : {&duel.first, &duel.second}) {
    EXPECT_TRUE((*side)["paused"]) << "the turn clock stood still";
    EXPECT_TRUE((*side)["reconnecting"]) << "the notice showed";
    EXPECT_TRUE((*side)["syncOnResume"]) << "the life went out again on the resume";
  }
  EXPECT_NE(duel.first["result"], duel.second["result"]);
  livesAgree(duel.first, duel.second);
}

TEST(PvpDuel, ASocketDownPastTheRecoveryAllowanceLeavesTheWinToTheOtherSide) {
  Roomd roomd("gone");
  // The same drop as in the recovery test, but with 14 in place of 2 for the time offline, which
  // outlasts the allowance.
  const Duel duel = fight("gone", {}, roomd, {"--drop-at", "4", "--offline", "14"});
  EXPECT_EQ(duel.second["result"], "win");
  EXPECT_FALSE(duel.first.contains("result"));
  EXPECT_TRUE(duel.first["connectionError"]);
  EXPECT_EQ(duel.second["after"]["multiplayer"]["wins"], 1);
  // The side that lost its connection keeps the loss its entry booked.
  EXPECT_EQ(duel.first["after"]["multiplayer"]["loses"], 1);
  EXPECT_EQ(duel.first["after"]["multiplayer"]["wins"], 0);
}

} // namespace

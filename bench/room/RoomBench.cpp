// roomd on loopback with 1000 rooms of two clients exchanging paced moves, then a few rooms moving back to back:
// matches per second, the median and 99th percentile move round trip (send to the sender's own move notice), and
// roomd's peak memory. Back to back, each notice follows the move's answer at once: a notice held behind the answer
// (Nagle's algorithm against a delayed ACK) shows here as tens of milliseconds.
#include "server/proto/Auth.h"
#include "server/proto/BuildSettings.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

struct Run {
  int rooms;
  int movesPerRoom;
  // A real turn takes seconds; 100 ms between the moves of a room is still 10 000 moves a second over 1000 rooms.
  std::chrono::milliseconds pace;
};
constexpr Run kThousandRooms{1000, 30, std::chrono::milliseconds(100)};
constexpr Run kBackToBack{10, 400, std::chrono::milliseconds(0)};

struct Roomd {
  pid_t pid = -1;
  std::uint16_t port = 0;

  Roomd() {
    int out[2];
    if (pipe(out) != 0)
      return;
    pid = fork();
    if (pid == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      // Every client comes from 127.0.0.1 here.
      execl(ROOMD_PATH, "roomd", "--listen", "127.0.0.1:0", "--seed", "1", "--rate", "200", "--max-per-address", "4096",
            nullptr);
      _exit(127);
    }
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    char line[256];
    while (fgets(line, sizeof line, lines)) {
      if (const char* at = std::strstr(line, "listening on 127.0.0.1:")) {
        port = static_cast<std::uint16_t>(std::atoi(at + std::strlen("listening on 127.0.0.1:")));
        break;
      }
    }
    // roomd logs every session event; a child of ours drains the pipe so that roomd never blocks on it.
    if (fork() == 0) {
      while (fgets(line, sizeof line, lines)) {
      }
      _exit(0);
    }
    fclose(lines);
  }
  long peakKiB() const {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long value = 0;
    while (status >> key) {
      if (key == "VmHWM:") {
        status >> value;
        return value;
      }
    }
    return 0;
  }
  ~Roomd() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

struct Stats {
  int matched = 0;
  int finishedRooms = 0;
  Clock::time_point lastMatch;
  std::vector<double> roundTripsMs;
};

class BenchClient : public std::enable_shared_from_this<BenchClient> {
public:
  BenchClient(asio::io_context& io, std::string user, int room, bool creator, const Run& run, Stats& stats)
      : ws_(io), timer_(io), user_(std::move(user)), room_(room), creator_(creator), run_(run), stats_(stats) {}

  std::shared_ptr<BenchClient> partner;

  void open(const tcp::endpoint& endpoint) {
    beast::get_lowest_layer(ws_).async_connect(endpoint, [self = shared_from_this()](beast::error_code ec) {
      if (ec)
        return;
      beast::error_code ignored;
      beast::get_lowest_layer(self->ws_).socket().set_option(tcp::no_delay(true), ignored);
      self->ws_.async_handshake("127.0.0.1", "/", [self](beast::error_code ec) {
        if (ec)
          return;
        self->read();
        const auto ts =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        self->send({{"op", "connect"},
                    {"user", self->user_},
                    {"key", room::buildAppKey()},
                    {"ts", ts},
                    {"proof", room::connectProof(room::buildSecret(), room::buildAppKey(), self->user_, ts)},
                    {"recovery", 10}});
      });
    });
  }

  // The joiner searches once it is connected and its creator's room waits, whichever comes last.
  void joinWhenBothReady() {
    if (connected_ && partner->waiting_)
      send({{"op", "join_props"}, {"props", props()}});
  }

private:
  json props() const { return {{"lvlRange", room_}, {"version", "201"}}; }

  void send(json body) {
    outbox_.push_back(body.dump());
    flush();
  }
  void flush() {
    if (writing_ || outbox_.empty())
      return;
    writing_ = true;
    ws_.async_write(asio::buffer(outbox_.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
      self->writing_ = false;
      if (ec)
        return;
      self->outbox_.pop_front();
      self->flush();
    });
  }
  void read() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec)
        return;
      const json message = json::parse(beast::buffers_to_string(self->buffer_.data()));
      self->buffer_.consume(self->buffer_.size());
      self->handle(message);
      self->read();
    });
  }

  void handle(const json& m) {
    if (m.contains("re")) {
      const std::string re = m["re"];
      if (re == "connect" && creator_)
        send({{"op", "create_room"},
              {"name", "room"},
              {"owner", "admin"},
              {"maxUsers", 2},
              {"props", props()},
              {"turnTime", 40}});
      else if (re == "connect") {
        connected_ = true;
        joinWhenBothReady();
      } else if (re == "create_room")
        send({{"op", "join_room"}, {"room", m["room"]}});
      else if (re == "join_room" || re == "join_props")
        send({{"op", "subscribe"}, {"room", m["room"]}});
      else if (re == "subscribe" && creator_) {
        waiting_ = true;
        partner->joinWhenBothReady();
      } else if (re == "subscribe" && !creator_) {
        ++stats_.matched;
        stats_.lastMatch = Clock::now();
        partner->send({{"op", "start_game"}});
      }
      return;
    }
    const std::string ev = m.value("ev", "");
    if (ev == "game_started" || ev == "move") {
      if (ev == "move" && m["sender"] == user_) {
        stats_.roundTripsMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sentAt_).count());
        if (++movesMade_ + partner->movesMade_ == run_.movesPerRoom) {
          ++stats_.finishedRooms;
          return;
        }
      }
      // Counted when sent: the partner may hear of a move before its sender does, and must not move once more.
      if (m["nextTurn"] == user_ && movesSent_ + partner->movesSent_ < run_.movesPerRoom) {
        ++movesSent_;
        timer_.expires_after(run_.pace);
        timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
          if (ec)
            return;
          self->sentAt_ = Clock::now();
          self->send({{"op", "move"}, {"data", R"({"id":12,"randoms":{"crit":[0.1,0.5],"other":[0.25]}})"}});
        });
      }
    }
  }

  websocket::stream<beast::tcp_stream> ws_;
  asio::steady_timer timer_;
  beast::flat_buffer buffer_;
  std::deque<std::string> outbox_;
  bool writing_ = false;
  std::string user_;
  int room_;
  bool creator_;
  const Run& run_;
  Stats& stats_;
  int movesMade_ = 0;
  int movesSent_ = 0;
  bool connected_ = false;
  bool waiting_ = false;
  Clock::time_point sentAt_;
};

std::string userName(int i) {
  char name[17];
  std::snprintf(name, sizeof name, "bench%011d", i);
  return name;
}

void runRooms(benchmark::State& state, const Run& run) {
  for (auto _ : state) {
    Roomd roomd;
    if (roomd.port == 0) {
      state.SkipWithError("roomd did not start");
      return;
    }
    asio::io_context io;
    Stats stats;
    std::vector<std::shared_ptr<BenchClient>> clients;
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), roomd.port);
    const auto start = Clock::now();
    for (int r = 0; r < run.rooms; ++r) {
      auto creator = std::make_shared<BenchClient>(io, userName(2 * r), r, true, run, stats);
      auto joiner = std::make_shared<BenchClient>(io, userName(2 * r + 1), r, false, run, stats);
      creator->partner = joiner;
      joiner->partner = creator;
      creator->open(endpoint);
      joiner->open(endpoint);
      clients.push_back(creator);
      clients.push_back(joiner);
    }
    const auto deadline = start + std::chrono::seconds(50);
    while (stats.finishedRooms < run.rooms && Clock::now() < deadline)
      io.run_for(std::chrono::milliseconds(100));

    auto& rtt = stats.roundTripsMs;
    std::sort(rtt.begin(), rtt.end());
    const double matchSeconds = std::chrono::duration<double>(stats.lastMatch - start).count();
    const double median = rtt.empty() ? 0 : rtt[rtt.size() / 2];
    const double p99 = rtt.empty() ? 0 : rtt[rtt.size() * 99 / 100];
    const double peakMiB = roomd.peakKiB() / 1024.0;
    state.counters["rooms_matched"] = stats.matched;
    state.counters["matches_per_s"] = matchSeconds > 0 ? stats.matched / matchSeconds : 0;
    state.counters["moves"] = static_cast<double>(rtt.size());
    state.counters["rtt_median_ms"] = median;
    state.counters["rtt_p99_ms"] = p99;
    state.counters["roomd_peak_MiB"] = peakMiB;
    std::printf("%s: rooms matched %d of %d, %.0f matches/s; %zu moves, round trip median %.3f ms, p99 %.3f ms; "
                "roomd peak memory %.1f MiB\n",
                run.pace.count() > 0 ? "paced moves" : "back-to-back moves", stats.matched, run.rooms,
                matchSeconds > 0 ? stats.matched / matchSeconds : 0, rtt.size(), median, p99, peakMiB);
    clients.clear();
  }
}

void BM_ThousandRooms(benchmark::State& state) {
  runRooms(state, kThousandRooms);
}

void BM_BackToBackMoves(benchmark::State& state) {
  runRooms(state, kBackToBack);
}

BENCHMARK(BM_ThousandRooms)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_BackToBackMoves)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();

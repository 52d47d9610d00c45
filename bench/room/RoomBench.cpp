// roomd on loopback with 1000 rooms of two clients exchanging paced moves, then a few rooms moving back to back:
// matches per second, the median and 99th percentile move round trip (send to the sender's own move notice), and
// roomd's peak memory. Back to back, each notice follows the move's answer at once: a notice held behind the answer
// (Nagle's algorithm against a delayed ACK) shows here as tens of milliseconds.
#include "RoomBenchKit.h"
#include "server/local/RoomdProcess.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <thread>

namespace {

using namespace roombench;
using Clock = std::chrono::steady_clock;

struct Run {
  int rooms;
  int movesPerRoom;
  // A real turn takes seconds; 100 ms between the moves of a room is still 10 000 moves a second over 1000 rooms.
  std::chrono::milliseconds pace;
  // Clients sending oversized nested frames, and sessions creating rooms, all the while the matches play.
  int hostile = 0;
  int flooders = 0;
  // How long they go at roomd before the matches begin.
  std::chrono::milliseconds headStart{0};
};
constexpr Run kThousandRooms{1000, 30, std::chrono::milliseconds(100)};
constexpr Run kBackToBack{10, 400, std::chrono::milliseconds(0)};
constexpr Run kUnderHostileFrames{1, 1000, std::chrono::milliseconds(2), 0, 0, std::chrono::milliseconds(1000)};
constexpr Run kAfterARoomFlood{1, 20, std::chrono::milliseconds(0), 0, 5, std::chrono::milliseconds(8000)};

struct Stats {
  int matched = 0;
  int finishedRooms = 0;
  int refused = 0;
  Clock::time_point lastMatch;
  std::vector<double> roundTripsMs;
};

class BenchClient : public std::enable_shared_from_this<BenchClient> {
public:
  BenchClient(asio::io_context& io, std::string user, int room, bool creator, const Run& run, Stats& stats)
      : link_(std::make_shared<Link>(io)), timer_(io), user_(std::move(user)), room_(room), creator_(creator),
        run_(run), stats_(stats) {}

  std::shared_ptr<BenchClient> partner;

  void open(const tcp::endpoint& endpoint) {
    link_->onOpen = [this] { send(connectRequest(user_)); };
    link_->onFrame = [this](const std::string& frame) { handle(json::parse(frame)); };
    link_->open(endpoint);
  }

  // The joiner searches once it is connected and its creator's room waits, whichever comes last.
  void joinWhenBothReady() {
    if (connected_ && partner->waiting_)
      send({{"op", "join_props"}, {"props", props()}});
  }

private:
  json props() const { return {{"lvlRange", room_}, {"version", "201"}}; }

  void send(const json& body) { link_->send(body.dump()); }

  void handle(const json& m) {
    if (m.contains("re")) {
      // A refused step ends this client's match where it stands.
      if (m.value("code", -1) != 0) {
        ++stats_.refused;
        return;
      }
      const std::string re = m["re"];
      if (re == "connect" && creator_)
        send(createRoomRequest(props()));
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

  std::shared_ptr<Link> link_;
  asio::steady_timer timer_;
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

// What the others do to roomd, on a thread and an io_context of their own so that the match's clients are not
// slowed by them. Each keeps coming back while the run lasts.
struct Adversaries {
  asio::io_context io;
  std::atomic<bool> stopping{false};
  std::thread thread;
  std::atomic<int> flooded{0};
  std::atomic<int> floodRefused{0};
  std::atomic<int> hostileSockets{0};

  void start(const Run& run, const tcp::endpoint& endpoint) {
    for (int i = 0; i < run.hostile; ++i)
      sendNested(endpoint);
    for (int i = 0; i < run.flooders; ++i)
      flood(endpoint, i * 1000000);
    thread = std::thread([this] {
      while (!stopping)
        io.run_for(std::chrono::milliseconds(50));
    });
  }
  ~Adversaries() {
    stopping = true;
    if (thread.joinable())
      thread.join();
  }

  // 64 KiB frames of brackets nested all the way down, back to back, on a socket opened again whenever roomd
  // closes it.
  void sendNested(const tcp::endpoint& endpoint) {
    static const std::string frame = [] {
      std::string opening = R"({"op":"chat","rid":1,"text":)";
      const std::size_t depth = (65536 - opening.size() - 1) / 2;
      return opening + std::string(depth, '[') + std::string(depth, ']') + "}";
    }();
    if (stopping)
      return;
    ++hostileSockets;
    auto link = std::make_shared<Link>(io);
    Link* raw = link.get();
    link->onOpen = [raw] { raw->send(frame); };
    link->onDrained = [raw] { raw->send(frame); };
    link->onClosed = [this, endpoint] { sendNested(endpoint); };
    link->open(endpoint);
  }

  // A session that creates rooms as fast as roomd answers; once refused it ends and another begins.
  void flood(const tcp::endpoint& endpoint, int user) {
    if (stopping)
      return;
    auto link = std::make_shared<Link>(io);
    Link* raw = link.get();
    const json request = createRoomRequest({{"lvlRange", 1}, {"version", "201"}});
    link->onOpen = [raw, user] { raw->send(connectRequest("flood" + std::to_string(user)).dump()); };
    link->onFrame = [this, raw, request](const std::string& frame) {
      const json answer = json::parse(frame);
      if (!answer.contains("re"))
        return;
      if (answer["re"] == "create_room" && answer["code"] != 0) {
        ++floodRefused;
        raw->send(json{{"op", "disconnect"}}.dump());
        return;
      }
      if (answer["re"] == "create_room")
        ++flooded;
      raw->send(request.dump());
    };
    link->onClosed = [this, endpoint, user] { flood(endpoint, user + 1); };
    link->open(endpoint);
  }
};

void runRooms(benchmark::State& state, const Run& run) {
  for (auto _ : state) {
    room::RoomdProcess roomd(ROOMD_PATH, roomdArgs());
    if (roomd.port() == 0) {
      state.SkipWithError("roomd did not start");
      return;
    }
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), roomd.port());
    Adversaries adversaries;
    adversaries.start(run, endpoint);
    std::this_thread::sleep_for(run.headStart);

    asio::io_context io;
    Stats stats;
    std::vector<std::shared_ptr<BenchClient>> clients;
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
    while (stats.finishedRooms < run.rooms && stats.refused == 0 && Clock::now() < deadline)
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
    state.counters["refused"] = stats.refused;
    state.counters["rtt_median_ms"] = median;
    state.counters["rtt_p99_ms"] = p99;
    state.counters["roomd_peak_MiB"] = peakMiB;
    std::string label = run.pace.count() > 0 ? "paced moves" : "back-to-back moves";
    if (run.hostile > 0)
      label += " beside " + std::to_string(run.hostile) + " clients sending nested 64 KiB frames (" +
               std::to_string(adversaries.hostileSockets) + " sockets)";
    if (run.flooders > 0)
      label += " after " + std::to_string(run.flooders) + " sessions flooded room creations (" +
               std::to_string(adversaries.flooded) + " rooms made, " + std::to_string(adversaries.floodRefused) +
               " refused)";
    std::printf("%s: rooms matched %d of %d, %d requests refused, %.0f matches/s; %zu moves, round trip median "
                "%.3f ms, p99 %.3f ms; roomd peak memory %.1f MiB\n",
                label.c_str(), stats.matched, run.rooms, stats.refused,
                matchSeconds > 0 ? stats.matched / matchSeconds : 0, rtt.size(), median, p99, peakMiB);
    std::fflush(stdout);
    clients.clear();
  }
}

void BM_ThousandRooms(benchmark::State& state) {
  runRooms(state, kThousandRooms);
}

void BM_BackToBackMoves(benchmark::State& state) {
  runRooms(state, kBackToBack);
}

void BM_MovesUnderHostileFrames(benchmark::State& state) {
  Run run = kUnderHostileFrames;
  run.hostile = static_cast<int>(state.range(0));
  runRooms(state, run);
}

void BM_MatchAfterARoomFlood(benchmark::State& state) {
  runRooms(state, kAfterARoomFlood);
}

BENCHMARK(BM_ThousandRooms)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_BackToBackMoves)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_MovesUnderHostileFrames)
    ->Arg(0)
    ->Arg(1)
    ->Arg(5)
    ->Arg(20)
    ->Arg(60)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_MatchAfterARoomFlood)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();

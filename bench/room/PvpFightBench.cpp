// Whole PvP fights through roomd on loopback, 1000 pairs of scripted clients at once, each pair playing fights back
// to back as two games do: a fresh session each, one side makes the pair's room and waits, the other finds it, the
// profiles cross (sent again on receipt), "loaded", the creator starts the room game, then turns with 0.5 s of
// thought, a "sync" every other own turn, and the loser's win form and departure. Moves and profiles are the game's
// own texts at their real size. Reports matches per second, the median and 99th percentile of move delivery (sent
// by one side to its notice at the other) and roomd's peak memory. KORVAXA_BENCH_SECONDS sets how long fights start
// (60 s by default).
#include "RoomBenchKit.h"
#include "model/creatures/ActionTable.h"
#include "model/creatures/DogCreature.h"
#include "online/PvpChatMessage.h"
#include "online/PvpProfile.h"
#include "online/PvpTurn.h"
#include "server/local/RoomdProcess.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

using namespace roombench;
using Clock = std::chrono::steady_clock;

constexpr auto kThinkTime = std::chrono::milliseconds(500);
// Moves of a fight before its loser sends the win form: a level-40 fight lasts about this long.
constexpr int kMovesPerFight = 24;

// The texts the two sides send: the strongest dog's profile and every action of the table with six long draws a
// list, the largest moves the game writes.
struct Texts {
  std::string profile;
  std::vector<std::string> moves;
  std::string win = peerText(PvpTurn::win().message());
  std::string loaded = peerText(PvpChatMessage::loaded());

  Texts() {
    engine::Random random;
    DogCreature dog(random);
    for (Gene& gene : dog.skills)
      gene.enabled = true;
    dog.level = 40;
    dog.calculateStats();
    for (LookPart& part : dog.look)
      part.frame = PvpProfile::kLastLookFrame;
    profile = peerText(PvpProfile::of(dog, "Brave Doggo 40", PvpProfile::kLastArena, false).message());
    for (const ActionTableRow& row : actionTable()) {
      std::vector<double> powers(row.firstPower + row.ranges.size());
      for (std::size_t k = 0; k < row.ranges.size(); ++k)
        powers[row.firstPower + k] = row.ranges[k].high;
      ActionType action = row.drawn(powers);
      std::vector<double> draws;
      for (int k = 0; k < 6; ++k)
        draws.push_back(random.next());
      action.randoms = ActionRandoms{draws, draws, draws};
      moves.push_back(peerText(PvpTurn::played(action).message()));
    }
  }
};

// What all the client threads count; move deliveries are kept by each thread for its own pairs.
struct FightStats {
  std::atomic<int> matched{0};
  std::atomic<int> fights{0};
  std::atomic<int> refused{0};
  // Fights under way: begun and not yet over on both sides.
  std::atomic<int> active{0};
  std::string firstRefusal;
};

class Pair;

// One side of a pair for one fight at a time: its own link and session, the creator's part or the joiner's.
class Fighter : public std::enable_shared_from_this<Fighter> {
public:
  Fighter(asio::io_context& io, Pair& pair, bool creator) : io_(io), timer_(io), pair_(pair), creator_(creator) {}

  void start(const std::string& name);
  void stop() {
    timer_.cancel();
    link_.reset();
  }
  const std::string& name() const { return name_; }
  Clock::time_point sentAt;

private:
  void send(const json& body) {
    if (link_)
      link_->send(body.dump());
  }
  void chat(const std::string& text) { send({{"op", "chat"}, {"text", text}}); }
  void handle(const json& m);
  void answer(const json& m);
  void notice(const json& m);
  void found();
  void peerSaid(const std::string& text);
  void startGameWhenBothLoaded();
  void turn();
  void later(const std::function<void()>& call) {
    timer_.expires_after(kThinkTime);
    timer_.async_wait([self = shared_from_this(), call](beast::error_code ec) {
      if (!ec)
        call();
    });
  }

  asio::io_context& io_;
  asio::steady_timer timer_;
  Pair& pair_;
  const bool creator_;
  std::shared_ptr<Link> link_;
  std::string name_;
  bool profileSeen_ = false;
  bool loaded_ = false;
  bool peerLoaded_ = false;
  bool started_ = false;
  int ownTurns_ = 0;
};

class Pair {
public:
  Pair(asio::io_context& io, int index, const Texts& texts, FightStats& stats, std::vector<double>& deliveryMs,
       const tcp::endpoint& endpoint, const std::atomic<bool>& running)
      : texts(texts), stats(stats), deliveryMs(deliveryMs), endpoint(endpoint), index_(index), running_(running) {
    creator = std::make_shared<Fighter>(io, *this, true);
    joiner = std::make_shared<Fighter>(io, *this, false);
  }

  // A fight under fresh names, while fights still start.
  void next() {
    if (!running_ || stopped_)
      return;
    ++fight_;
    moves = 0;
    ended_ = 0;
    ++stats.active;
    creator->start(userName('a'));
  }
  // The private room of the pair, as the game names it.
  json props() const { return {{"id", "bench" + std::to_string(index_)}, {"version", "201"}}; }
  Fighter& other(const Fighter& side) { return &side == creator.get() ? *joiner : *creator; }
  // Both sessions of the fight have closed.
  void ended() {
    if (++ended_ != 2)
      return;
    --stats.active;
    next();
  }
  void refuse(const json& answer) {
    if (stats.refused++ == 0)
      stats.firstRefusal = answer.dump();
    --stats.active;
    stopped_ = true;
    creator->stop();
    joiner->stop();
  }
  std::string userName(char side) const {
    char name[17];
    std::snprintf(name, sizeof name, "f%05d%c%06d", index_, side, fight_);
    return name;
  }

  const Texts& texts;
  FightStats& stats;
  std::vector<double>& deliveryMs;
  const tcp::endpoint& endpoint;
  std::shared_ptr<Fighter> creator;
  std::shared_ptr<Fighter> joiner;
  // Moves sent in this fight, by either side.
  int moves = 0;

private:
  int index_;
  const std::atomic<bool>& running_;
  int fight_ = 0;
  int ended_ = 0;
  bool stopped_ = false;
};

void Fighter::start(const std::string& name) {
  name_ = name;
  profileSeen_ = loaded_ = peerLoaded_ = started_ = false;
  ownTurns_ = 0;
  link_ = std::make_shared<Link>(io_);
  link_->onOpen = [this] { send(connectRequest(name_)); };
  link_->onFrame = [this](const std::string& frame) { handle(json::parse(frame)); };
  // A link closing after the next fight began is not this fight's.
  link_->onClosed = [this, link = link_.get()] {
    if (link_.get() == link) {
      link_.reset();
      pair_.ended();
    }
  };
  link_->open(pair_.endpoint);
}

void Fighter::handle(const json& m) {
  if (m.contains("re"))
    answer(m);
  else
    notice(m);
}

void Fighter::answer(const json& m) {
  const std::string re = m["re"];
  const int code = m.value("code", -1);
  // The joiner's search finds the creator's room; the creator's finds none and makes it.
  if (re == "join_props" && creator_ && code == 2)
    return send(createRoomRequest(pair_.props()));
  if (code != 0)
    return pair_.refuse(m);
  if (re == "connect")
    send({{"op", "join_props"}, {"props", pair_.props()}});
  else if (re == "create_room")
    send({{"op", "join_room"}, {"room", m["room"]}});
  else if (re == "join_room" || re == "join_props")
    send({{"op", "subscribe"}, {"room", m["room"]}});
  else if (re == "subscribe" && creator_)
    pair_.joiner->start(pair_.userName('b'));
  else if (re == "subscribe")
    found();
}

void Fighter::notice(const json& m) {
  const std::string ev = m.value("ev", "");
  if (ev == "user_joined" && creator_) {
    ++pair_.stats.matched;
    found();
  } else if (ev == "chat" && m["sender"] != name_) {
    peerSaid(m["text"]);
  } else if (ev == "user_left") {
    // The loser has gone: the winner's fight is over, and it closes its session too.
    timer_.cancel();
    ++pair_.stats.fights;
    send({{"op", "disconnect"}});
  } else if (ev == "game_started" || ev == "move") {
    if (ev == "move" && m["sender"] != name_ && !m["moveData"].get_ref<const std::string&>().empty())
      pair_.deliveryMs.push_back(
          std::chrono::duration<double, std::milli>(Clock::now() - pair_.other(*this).sentAt).count());
    // After the peer's win form nothing more is played: its departure follows.
    if (m["nextTurn"] == name_ && m.value("moveData", "") != pair_.texts.win)
      later([this] { turn(); });
  }
}

// The opponent is in the room: the profile goes out, as the game sends it.
void Fighter::found() {
  chat(pair_.texts.profile);
}

void Fighter::peerSaid(const std::string& text) {
  const json message = json::parse(text);
  const std::string id = message.value("id", "");
  if (id == "pvp" && !profileSeen_) {
    // A peer that missed our first profile gets it again; the battle loads and says so.
    profileSeen_ = true;
    chat(pair_.texts.profile);
    later([this] {
      loaded_ = true;
      chat(pair_.texts.loaded);
      startGameWhenBothLoaded();
    });
  } else if (id == "loaded") {
    peerLoaded_ = true;
    startGameWhenBothLoaded();
  } else if (id == "sync") {
    chat(peerText(PvpChatMessage::sync2(800)));
  }
}

void Fighter::startGameWhenBothLoaded() {
  if (creator_ && loaded_ && peerLoaded_ && !started_) {
    started_ = true;
    send({{"op", "start_game"}});
  }
}

void Fighter::turn() {
  if (++ownTurns_ % 2 == 0)
    chat(peerText(PvpChatMessage::sync(800)));
  sentAt = Clock::now();
  if (++pair_.moves < kMovesPerFight) {
    const auto& moves = pair_.texts.moves;
    send({{"op", "move"}, {"data", moves[static_cast<std::size_t>(pair_.moves) % moves.size()]}});
    return;
  }
  // This side has lost: the win form first, then it leaves.
  send({{"op", "move"}, {"data", pair_.texts.win}});
  send({{"op", "disconnect"}});
}

double loadAverage() {
  std::ifstream in("/proc/loadavg");
  double load = 0;
  in >> load;
  return load;
}

// The pairs are spread over client threads of their own, each pair within one, so that the clients' JSON work does
// not stand for roomd's latency; roomd itself runs one thread.
constexpr int kClientThreads = 4;

struct Shard {
  asio::io_context io;
  std::vector<double> deliveryMs;
  std::vector<std::unique_ptr<Pair>> pairs;
  std::thread thread;
};

void BM_PvpFights(benchmark::State& state) {
  const int pairs = static_cast<int>(state.range(0));
  const char* seconds = std::getenv("KORVAXA_BENCH_SECONDS");
  const auto window = std::chrono::seconds(seconds ? std::atoi(seconds) : 60);
  const Texts texts;
  for (auto _ : state) {
    room::RoomdProcess roomd(ROOMD_PATH, roomdArgs());
    if (roomd.port() == 0) {
      state.SkipWithError("roomd did not start");
      return;
    }
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), roomd.port());
    FightStats stats;
    std::atomic<bool> running{true};
    std::atomic<bool> done{false};
    std::vector<std::unique_ptr<Shard>> shards;
    for (int t = 0; t < kClientThreads; ++t)
      shards.push_back(std::make_unique<Shard>());
    for (int i = 0; i < pairs; ++i) {
      Shard& shard = *shards[static_cast<std::size_t>(i % kClientThreads)];
      shard.pairs.push_back(std::make_unique<Pair>(shard.io, i, texts, stats, shard.deliveryMs, endpoint, running));
    }
    const auto start = Clock::now();
    for (auto& shard : shards) {
      asio::post(shard->io, [&shard = *shard] {
        for (auto& pair : shard.pairs)
          pair->next();
      });
      shard->thread = std::thread([&shard = *shard, &done] {
        while (!done)
          shard.io.run_for(std::chrono::milliseconds(50));
      });
    }
    while (Clock::now() - start < window && stats.refused == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int fights = stats.fights;
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const double load = loadAverage();
    running = false;
    // The fights under way end before roomd does.
    for (const auto drain = Clock::now(); stats.active > 0 && Clock::now() - drain < std::chrono::seconds(30);)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    done = true;
    std::vector<double> delivery;
    for (auto& shard : shards) {
      shard->thread.join();
      delivery.insert(delivery.end(), shard->deliveryMs.begin(), shard->deliveryMs.end());
    }

    std::sort(delivery.begin(), delivery.end());
    const double median = delivery.empty() ? 0 : delivery[delivery.size() / 2];
    const double p99 = delivery.empty() ? 0 : delivery[delivery.size() * 99 / 100];
    const double peakMiB = roomd.peakKiB() / 1024.0;
    state.counters["matches_per_s"] = fights / elapsed;
    state.counters["delivery_median_ms"] = median;
    state.counters["delivery_p99_ms"] = p99;
    state.counters["roomd_peak_MiB"] = peakMiB;
    state.counters["refused"] = stats.refused.load();
    std::printf("%d pairs, %.0f s: %d rooms matched, %d whole fights (%.1f matches/s), %d refused%s%s; %zu moves, "
                "delivery median %.3f ms, p99 %.3f ms; roomd peak memory %.1f MiB; load average %.1f\n",
                pairs, elapsed, stats.matched.load(), fights, fights / elapsed, stats.refused.load(),
                stats.refused ? ", first: " : "", stats.firstRefusal.c_str(), delivery.size(), median, p99, peakMiB,
                load);
    std::fflush(stdout);
    for (auto& shard : shards)
      for (auto& pair : shard->pairs) {
        pair->creator->stop();
        pair->joiner->stop();
      }
  }
}

BENCHMARK(BM_PvpFights)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

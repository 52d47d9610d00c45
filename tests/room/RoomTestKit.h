/*
 * Runs the room service inside the test's own process and turns what its clients hear into plain
 * text lines. LoopbackServer drives a WebSocketServer on one thread of its own; a Peer connects
 * through its connector(), using the same key and secret that testOptions() gives the service.
 * Whatever a client reports lands in the Peer's Recorder, which the test searches after polling
 * the client. The service's state belongs to the service's thread, so a test reaches it through
 * run(), and advance() moves the clock there.
 */
#pragma once

#include "server/client/RoomClient.h"
#include "server/core/RoomCore.h"
#include "server/front/WebSocketServer.h"
#include "server/local/LocalRoomService.h"
#include "server/proto/Auth.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace roomtest {

using nlohmann::json;

inline const std::string kAppKey = "4b6f4b96c472cd4cdc54a641a9f2e5284548f7ab3e36de9a94cda750582de7f3";
inline const std::string kSecret = "4b69d4046bb1a3c7ba00deffb7138482221828e1cfda6bffe69d11878989145c";

// With the creator moving first, a test knows whose turn it is: startMatch() in the socket tests
// has alice create the room and waits for "started next alice".
inline room::CoreOptions testOptions() {
  room::CoreOptions o;
  o.appKey = kAppKey;
  o.secret = kSecret;
  o.firstTurn = room::FirstTurn::Creator;
  o.seed = 7;
  return o;
}

inline std::string repeat(const std::string& unit, std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i)
    s += unit;
  return s;
}

// Records every answer and notice a client reports, one line each.
struct Recorder : room::ConnectionEvents, room::RoomEvents, room::ZoneEvents, room::NotifyEvents {
  // Lines keep their order of arrival and their repeats. A room's id goes last, so a test can cut
  // it out: "create 0 " is nine characters and the rest is the id.
  std::vector<std::string> lines;
  // Holds the full event behind each "moved" line, in the same order, for what the line leaves
  // out.
  std::vector<room::MoveEvent> moves;
  void add(std::string line) { lines.push_back(std::move(line)); }
  bool has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

  void onConnectDone(int code, const std::string&) override { add("connect " + std::to_string(code)); }
  void onDisconnectDone(int code) override { add("disconnect " + std::to_string(code)); }
  void onJoinRoomDone(int code, const std::string& id) override { add("join " + std::to_string(code) + " " + id); }
  void onSubscribeRoomDone(int code, const std::string& id) override {
    add("subscribe " + std::to_string(code) + " " + id);
  }
  void onUnsubscribeRoomDone(int code, const std::string&) override { add("unsubscribe " + std::to_string(code)); }
  void onLeaveRoomDone(int code, const std::string&) override { add("leave " + std::to_string(code)); }
  void onSendChatDone(int code) override { add("chat " + std::to_string(code)); }
  void onSendMoveDone(int code) override { add("move " + std::to_string(code)); }
  void onStartGameDone(int code) override { add("start " + std::to_string(code)); }
  void onCreateRoomDone(int code, const std::string& id) override { add("create " + std::to_string(code) + " " + id); }
  void onUserJoinedRoom(const std::string&, const std::string& user) override { add("joined " + user); }
  void onUserLeftRoom(const std::string&, const std::string& user) override { add("left " + user); }
  void onUserPaused(const std::string&, bool, const std::string& user) override { add("paused " + user); }
  void onUserResumed(const std::string&, bool, const std::string& user) override { add("resumed " + user); }
  void onChatReceived(const std::string& sender, const std::string& text) override {
    add("said " + sender + " " + text);
  }
  void onMoveCompleted(const room::MoveEvent& move) override {
    moves.push_back(move);
    add("moved " + move.sender + " next " + move.nextTurn);
  }
  void onGameStarted(const std::string&, const std::string&, const std::string& next) override {
    add("started next " + next);
  }
};

// A client of the service with every listener recording.
struct Peer {
  // One recorder serves as all four listeners, so answers and notices share a single sequence.
  // They are set before the caller can connect, so the first answer is recorded too.
  explicit Peer(room::Connector connector) : client({kAppKey, kSecret}, std::move(connector)) {
    rec = std::make_shared<Recorder>();
    client.setRecoveryAllowance(10);
    client.setConnectionListener(rec);
    client.setRoomListener(rec);
    client.setZoneListener(rec);
    client.setNotifyListener(rec);
  }
  room::RoomClient client;
  std::shared_ptr<Recorder> rec;
};

// The service on a thread of its own over real loopback sockets, on a clock the test moves.
class LoopbackServer {
public:
  explicit LoopbackServer(room::CoreOptions options = testOptions(), room::ServerSettings settings = {},
                          room::RoomCore::Log log = {})
      : server_(io_, std::move(settings), std::move(options), clock_, std::move(log)) {
    // Starting the server and reading its port come before the thread exists, so neither needs
    // run(). The order also matters to io_.run(), which returns at once when it finds no work.
    server_.start();
    port_ = server_.port();
    thread_ = std::thread([this] { io_.run(); });
  }
  ~LoopbackServer() {
    // Stopping happens on the service's thread like other access to the server; join() then waits
    // for io_.run() to return.
    run([this] { server_.stop(); });
    thread_.join();
  }
  std::uint16_t port() const { return port_; }
  room::Connector connector() const { return room::webSocketConnector("127.0.0.1", port_); }

  // Runs fn on the service's thread and waits for it.
  template <typename F> auto run(F fn) -> decltype(fn()) {
    // The future brings back fn's result, or rethrows here what fn threw. Never call this from the
    // service's own thread: it would block waiting for a task that only it can run.
    std::packaged_task<decltype(fn())()> task(std::move(fn));
    auto result = task.get_future();
    boost::asio::post(io_, [&task] { task(); });
    return result.get();
  }
  void advance(std::int64_t ms) {
    run([&] {
      // The clock and the tick share one task, so no other handler runs between the new time and
      // the core's reaction to it.
      clock_.advance(ms);
      server_.core().tick();
    });
  }
  void sever(const std::string& user) {
    run([&] { server_.sever(user); });
  }
  std::size_t roomCount() {
    return run([&] { return server_.core().roomCount(); });
  }
  room::WebSocketServer& server() { return server_; }

private:
  // The order of declaration matters: server_ is built from io_ and clock_, so both have to exist
  // before it and outlive it.
  boost::asio::io_context io_;
  room::ManualClock clock_;
  room::WebSocketServer server_;
  std::uint16_t port_ = 0;
  std::thread thread_;
};

} // namespace roomtest

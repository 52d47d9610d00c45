// The service over real loopback sockets: how quickly notices leave, and who is let in when sockets pile up.
#include "RoomTestKit.h"
#include "server/client/WebSocketTransport.h"
#include "server/proto/Protocol.h"

#include <algorithm>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/resource.h>
#include <sys/socket.h>

namespace {

using namespace roomtest;
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using SteadyClock = std::chrono::steady_clock;

// All of 127.0.0.0/8 is loopback on Linux: a flood from here is "another address" than the players' 127.0.0.1.
const char* const kFloodAddress = "127.0.0.2";

// A socket from the given loopback address to the service; reads give up after two seconds instead of hanging.
tcp::socket dial(asio::io_context& io, std::uint16_t port, const char* from) {
  tcp::socket socket(io);
  socket.open(tcp::v4());
  socket.bind({asio::ip::make_address(from), 0});
  socket.connect({asio::ip::make_address("127.0.0.1"), port});
  const timeval timeout{2, 0};
  setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  return socket;
}

// Both ends of each test socket live in this process: the soft file limit goes up when it is short of them.
bool haveFiles(rlim_t needed) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
    return false;
  if (limit.rlim_cur >= needed)
    return true;
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < needed)
    return false;
  limit.rlim_cur = needed;
  return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// A hand-driven WebSocket client, for what the game's client never does.
struct RawClient {
  RawClient(std::uint16_t port, const char* from) : ws(dial(io, port, from)) {
    ws.handshake(response, "127.0.0.1", "/");
  }
  json call(const json& request) {
    ws.write(asio::buffer(request.dump()));
    beast::flat_buffer buffer;
    ws.read(buffer);
    return json::parse(beast::buffers_to_string(buffer.data()));
  }
  asio::io_context io;
  websocket::stream<tcp::socket> ws;
  websocket::response_type response;
};

json connectRequest(const std::string& user, int rid) {
  const auto ts = room::SystemClock().unixSeconds();
  return {{"op", "connect"}, {"rid", rid}, {"user", user},
          {"key", kAppKey},  {"ts", ts},   {"proof", room::connectProof(kSecret, kAppKey, user, ts)}};
}

// A held frame waits at least the 40 ms of a delayed ACK; half of that tells the two apart on a busy machine.
constexpr double kHeldMs = 20.0;

// Polls the clients until done() holds; false after five seconds. The short sleeps leave the service's thread a core.
bool pump(std::initializer_list<Peer*> peers, const std::function<bool()>& done) {
  const auto deadline = SteadyClock::now() + std::chrono::seconds(5);
  while (SteadyClock::now() < deadline) {
    for (Peer* p : peers)
      p->client.poll();
    if (done())
      return true;
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  return false;
}

std::size_t count(const Recorder& rec, const std::string& line) {
  return static_cast<std::size_t>(std::count(rec.lines.begin(), rec.lines.end(), line));
}

// Two game clients in one started match, alice to move.
void startMatch(Peer& alice, Peer& bob) {
  alice.client.connect("alice");
  bob.client.connect("bob");
  ASSERT_TRUE(pump({&alice, &bob}, [&] { return alice.rec->has("connect 0") && bob.rec->has("connect 0"); }));
  const json props = {{"lvlRange", 9}, {"version", "201"}};
  alice.client.createTurnRoom("room", "admin", 2, props, 40);
  std::string id;
  ASSERT_TRUE(pump({&alice}, [&] {
    for (const auto& line : alice.rec->lines)
      if (line.rfind("create 0 ", 0) == 0)
        id = line.substr(9);
    return !id.empty();
  }));
  alice.client.joinRoom(id);
  alice.client.subscribeRoom(id);
  ASSERT_TRUE(pump({&alice}, [&] { return alice.rec->has("subscribe 0 " + id); }));
  bob.client.joinRoomWithProperties(props);
  bob.client.subscribeRoom(id);
  ASSERT_TRUE(pump({&bob}, [&] { return bob.rec->has("subscribe 0 " + id); }));
  alice.client.startGame();
  ASSERT_TRUE(pump({&alice, &bob}, [&] { return bob.rec->has("started next alice"); }));
}

TEST(RoomSockets, TheMoversOwnNoticeIsNotHeldBehindItsAnswer) {
  // With Nagle's algorithm the notice that follows a move's answer waits for the mover's delayed ACK: some 40 ms,
  // against about one without it.
  LoopbackServer server;
  Peer alice(server.connector());
  Peer bob(server.connector());
  ASSERT_NO_FATAL_FAILURE(startMatch(alice, bob));
  std::vector<double> waitsMs;
  Peer* mover = &alice;
  Peer* other = &bob;
  for (int i = 0; i < 60; ++i) {
    const std::string own = "moved " + mover->client.user() + " next " + other->client.user();
    const std::size_t before = count(*mover->rec, own);
    const auto sent = SteadyClock::now();
    mover->client.sendMove(R"({"id":12,"randoms":{"crit":[0.1,0.5]}})");
    ASSERT_TRUE(pump({mover, other}, [&] { return count(*mover->rec, own) > before && other->rec->has(own); }));
    waitsMs.push_back(std::chrono::duration<double, std::milli>(SteadyClock::now() - sent).count());
    std::swap(mover, other);
  }
  std::sort(waitsMs.begin(), waitsMs.end());
  const double median = waitsMs[waitsMs.size() / 2];
  EXPECT_LT(median, kHeldMs) << "median " << median << " ms";
}

TEST(RoomSockets, TheGamesTransportSendsBackToBackFramesAtOnce) {
  // A peer that answers a pair of frames once both are in, which puts its end in interactive mode where ACKs wait:
  // with Nagle's algorithm the second frame of each pair would wait for the delayed ACK of the first.
  constexpr int kPairs = 20;
  asio::io_context serverIo;
  tcp::acceptor acceptor(serverIo, {asio::ip::make_address("127.0.0.1"), 0});
  std::vector<SteadyClock::time_point> arrivals;
  std::mutex arrivalsMutex;
  std::thread reader([&] {
    websocket::stream<tcp::socket> ws(acceptor.accept());
    ws.accept();
    beast::flat_buffer buffer;
    for (int i = 0; i < 2 * kPairs; ++i) {
      beast::error_code ec;
      ws.read(buffer, ec);
      if (ec)
        return;
      buffer.consume(buffer.size());
      {
        const std::lock_guard lock(arrivalsMutex);
        arrivals.push_back(SteadyClock::now());
      }
      if (i % 2 == 1)
        ws.write(asio::buffer(std::string(R"({"re":"move","code":0})")));
    }
  });
  room::WebSocketTransport transport("127.0.0.1", acceptor.local_endpoint().port());
  transport.open();
  std::vector<room::TransportEvent> events;
  const auto arrived = [&] {
    const std::lock_guard lock(arrivalsMutex);
    return arrivals.size();
  };
  const auto pollUntil = [&](const std::function<bool()>& done) {
    const auto deadline = SteadyClock::now() + std::chrono::seconds(5);
    while (!done() && SteadyClock::now() < deadline) {
      transport.poll(events);
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return done();
  };
  ASSERT_TRUE(pollUntil([&] { return !events.empty(); }));
  ASSERT_EQ(events.front().kind, room::TransportEvent::Kind::Opened);
  std::vector<double> gapsMs;
  for (int i = 0; i < kPairs; ++i) {
    transport.send(R"({"op":"chat","text":"sync"})");
    transport.send(R"({"op":"move","data":"{}"})");
    ASSERT_TRUE(pollUntil([&] { return arrived() == 2u * (i + 1); }));
    const std::lock_guard lock(arrivalsMutex);
    gapsMs.push_back(std::chrono::duration<double, std::milli>(arrivals[2 * i + 1] - arrivals[2 * i]).count());
  }
  reader.join();
  std::sort(gapsMs.begin(), gapsMs.end());
  EXPECT_LT(gapsMs[gapsMs.size() / 2], kHeldMs) << "median gap " << gapsMs[gapsMs.size() / 2] << " ms";
}

TEST(RoomSockets, IdleSocketsFromOneAddressDoNotLockOthersOut) {
  const std::size_t limit = room::ServerSettings{}.maxPerAddress;
  if (!haveFiles(4 * limit + 256))
    GTEST_SKIP() << "the open-file limit cannot be raised to " << 4 * limit + 256;
  // The service's log, written on its thread, read here once the flood is over.
  std::mutex logMutex;
  std::vector<std::string> log;
  LoopbackServer server(testOptions(), {}, [&](std::string_view line) {
    const std::lock_guard lock(logMutex);
    log.emplace_back(line);
  });
  asio::io_context io;
  std::vector<tcp::socket> flood;
  for (std::size_t i = 0; i < limit + 8; ++i)
    flood.push_back(dial(io, server.port(), kFloodAddress));

  // Past the limit the sockets are closed cleanly (the one kept for a code-11 answer after its short wait).
  const auto deadline = SteadyClock::now() + std::chrono::seconds(5);
  std::size_t closed = 0;
  std::size_t reset = 0;
  std::vector<bool> done(flood.size(), false);
  while (closed + reset < 8 && SteadyClock::now() < deadline) {
    for (std::size_t i = 0; i < flood.size(); ++i) {
      if (done[i])
        continue;
      flood[i].non_blocking(true);
      char byte;
      beast::error_code ec;
      flood[i].read_some(asio::buffer(&byte, 1), ec);
      if (ec == asio::error::would_block)
        continue;
      done[i] = true;
      (ec == asio::error::eof ? closed : reset) += 1;
    }
  }
  EXPECT_EQ(closed, 8u);
  EXPECT_EQ(reset, 0u);

  // One more from the flooding address, with a WebSocket: it hears why, for the request it made.
  RawClient late(server.port(), kFloodAddress);
  const json answer = late.call(connectRequest("mallory", 5));
  EXPECT_EQ(answer.value("code", -1), room::kLimit);
  EXPECT_EQ(answer["re"], "connect");
  EXPECT_EQ(answer["rid"], 5);
  EXPECT_EQ(answer.value("reason", ""), "too many connections from one address");
  {
    const std::lock_guard lock(logMutex);
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.rfind("refusing connections:", 0) == 0; }),
              1)
        << "one line for the burst";
  }

  // Players on another address log in and play.
  Peer alice(server.connector());
  Peer bob(server.connector());
  ASSERT_NO_FATAL_FAILURE(startMatch(alice, bob));
  alice.client.sendMove("{}");
  EXPECT_TRUE(pump({&alice, &bob}, [&] { return bob.rec->has("moved alice next bob"); }));
}

TEST(RoomSockets, PastTheConnectionLimitAClientHearsTheServiceIsFull) {
  room::ServerSettings settings;
  settings.maxConnections = 3;
  LoopbackServer server(testOptions(), settings);
  asio::io_context io;
  std::vector<tcp::socket> idle;
  for (const char* from : {"127.0.0.3", "127.0.0.4", "127.0.0.5"})
    idle.push_back(dial(io, server.port(), from));
  RawClient late(server.port(), "127.0.0.6");
  const json answer = late.call(connectRequest("alice", 1));
  EXPECT_EQ(answer.value("code", -1), room::kLimit);
  EXPECT_EQ(answer["rid"], 1);
  EXPECT_EQ(answer.value("reason", ""), "service full");
}

// A frame a little over the cap is answered; one past the read limit drops its connection unread.
TEST(RoomSockets, AFrameFarOverTheCapClosesItsConnection) {
  room::ServerSettings settings;
  settings.oversizeHold = std::chrono::seconds(0);
  LoopbackServer server(testOptions(), settings);
  const auto frame = [](std::size_t bytes) {
    const std::string head = R"({"op":"chat","rid":1,"text":")";
    return head + std::string(bytes - head.size() - 2, 'a') + "\"}";
  };
  RawClient client(server.port(), "127.0.0.1");
  const std::size_t limit = settings.hardFrameLimit;
  EXPECT_LT(limit, 2 * room::kFrameCap) << "near the cap";
  client.ws.write(asio::buffer(frame(limit)));
  beast::flat_buffer buffer;
  client.ws.read(buffer);
  const json answer = json::parse(beast::buffers_to_string(buffer.data()));
  EXPECT_EQ(answer.value("code", -1), room::kSizeError);
  EXPECT_EQ(answer["re"], "chat");
  client.ws.write(asio::buffer(frame(limit + 1)));
  buffer.clear();
  beast::error_code ec;
  client.ws.read(buffer, ec);
  EXPECT_TRUE(ec) << "no answer, the connection is gone";
  EXPECT_EQ(buffer.size(), 0u);
  RawClient next(server.port(), "127.0.0.1");
  EXPECT_EQ(next.call({{"op", "fly"}}).value("code", -1), room::kBadRequest) << "the service goes on";
}

TEST(RoomSockets, ASessionThatSendsAFrameFarOverTheCapPausesAtOnce) {
  room::ServerSettings settings;
  settings.oversizeHold = std::chrono::seconds(60);
  LoopbackServer server(testOptions(), settings);
  RawClient client(server.port(), "127.0.0.1");
  json connect = connectRequest("mallory", 1);
  connect["recovery"] = 10;
  ASSERT_EQ(client.call(connect).value("code", -1), room::kSuccess);
  client.ws.write(asio::buffer(std::string(settings.hardFrameLimit + 1, '[')));
  const auto deadline = SteadyClock::now() + std::chrono::seconds(5);
  bool paused = false;
  while (!paused && SteadyClock::now() < deadline) {
    paused = server.run([&] { return !server.server().core().connectionOf("mallory"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(paused) << "while its socket is held unread";
  EXPECT_EQ(server.run([&] { return server.server().core().sessionCount(); }), 1u) << "paused, not ended";
}

TEST(RoomSockets, TheServerNamesOnlyItself) {
  LoopbackServer server;
  RawClient client(server.port(), "127.0.0.1");
  EXPECT_EQ(client.response[beast::http::field::server], "roomd");
  EXPECT_EQ(client.call(connectRequest("alice", 1)).value("code", -1), room::kSuccess);
}

} // namespace

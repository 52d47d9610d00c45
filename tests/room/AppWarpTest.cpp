/*
 * Runs the game's AppWarp link against a plain client, first over an in-process service and then
 * over loopback sockets, with the same expectations for both. Network hides which of the two is
 * used and lets a test cut a user's connection or move the service's clock. Nothing arrives unless
 * both sides are polled, so the fixture's pump polls them in turn while callbacks write lines into
 * link and the peer's recorder, which the tests search. The usual order is connect, join, begin,
 * then startGame.
 */
#include "online/AppWarp.h"

#include "RoomTestKit.h"
#include "engine/core/MainLoop.h"
#include "game/Game.h"
#include "online/notifylistener.h"
#include "server/proto/Protocol.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

using namespace roomtest;

// The same service, reached in-process or over real loopback sockets.
class Network {
public:
  virtual ~Network() = default;
  virtual room::Connector connector() = 0;
  // Moves the service's clock forward, so limits of many seconds are tested without waiting for
  // them.
  virtual void advance(std::int64_t ms) = 0;
  virtual void sever(const std::string& user) = 0;
  virtual std::size_t roomCount() = 0;
  virtual std::optional<room::RoomCore::RoomView> room(const std::string& id) = 0;
  virtual void pause() {}
};

class InProcess : public Network {
public:
  room::Connector connector() override { return service_->connector(); }
  void advance(std::int64_t ms) override { service_->advance(ms); }
  void sever(const std::string& user) override { service_->sever(user); }
  std::size_t roomCount() override { return service_->core().roomCount(); }
  std::optional<room::RoomCore::RoomView> room(const std::string& id) override { return service_->core().room(id); }

private:
  std::shared_ptr<room::LocalRoomService> service_ = room::LocalRoomService::create(testOptions());
};

class Loopback : public Network {
public:
  room::Connector connector() override { return server_.connector(); }
  void advance(std::int64_t ms) override { server_.advance(ms); }
  void sever(const std::string& user) override { server_.sever(user); }
  std::size_t roomCount() override { return server_.roomCount(); }
  std::optional<room::RoomCore::RoomView> room(const std::string& id) override {
    return server_.run([&] { return server_.server().core().room(id); });
  }
  // Gives the sockets time between polls. With pump's 4000 rounds, a wait sleeps for at least 0.8
  // seconds in total before it fails.
  void pause() override { std::this_thread::sleep_for(std::chrono::microseconds(200)); }

private:
  LoopbackServer server_;
};

enum class Link { InProcess, Loopback };

// One side is the game's link (the root object's AppWarp, fresh for every test); the other is a plain client.
class AppWarpLink : public ::testing::TestWithParam<Link> {
protected:
  void SetUp() override {
    if (GetParam() == Link::InProcess)
      net = std::make_unique<InProcess>();
    else
      net = std::make_unique<Loopback>();
    // Has to equal the lvlRange of 9 that the peer gives its room in the joiner's test, as the two
    // sides are matched by room properties.
    appWarp._lvlRange = 9;
    appWarp.connector = net->connector();
    peer = std::make_unique<Peer>(net->connector());
  }
  void TearDown() override {
    // Both sides say goodbye and are then polled for 20 more rounds, so the closing is worked off
    // while the fixture's members still exist.
    appWarp.endGame();
    peer->client.disconnect();
    pump([] { return false; }, 20);
  }

  // Polls both sides before it asks done, and gives up with false after the given rounds. A done
  // that returns false turns it into a fixed stretch of polling, which tests use to show that
  // nothing more arrives.
  bool pump(const std::function<bool()>& done, int rounds = 4000) {
    for (int i = 0; i < rounds; ++i) {
      appWarp.poll();
      peer->client.poll();
      if (done())
        return true;
      net->pause();
    }
    return false;
  }
  // Searches the whole log from its start, so a line logged earlier satisfies it at once. To wait
  // for a repeat of the same line, count the occurrences instead.
  bool linkSaw(const std::string& line) {
    return pump([&] { return std::find(link.begin(), link.end(), line) != link.end(); });
  }
  bool peerSaw(const std::string& line) {
    return pump([&] { return peer->rec->has(line); });
  }

  void connectLink() {
    // This callback stays in use after the first answer. The tests see 0 for connected, 9 for a
    // lost connection, 8 for a restored one and 5 for a restore that failed.
    appWarp.connect([this](int code, const std::string& user) { link.push_back("connect " + std::to_string(code)); });
    ASSERT_TRUE(linkSaw("connect 0"));
  }
  void connectPeer(const std::string& user = "peer") {
    peer->client.connect(user);
    ASSERT_TRUE(peerSaw("connect 0"));
  }
  void joinLink() {
    // connectFunc is logged when the link has made a room and waits in it, joinFunc when the two
    // sides have met. A link that finds a room logs joinFunc alone.
    appWarp.join([this] { link.push_back("connectFunc"); }, [this] { link.push_back("joinFunc"); });
  }
  void beginLink() {
    // The user name is drawn anew for each connection, so the log writes "us" in its place to keep
    // the expected lines fixed.
    appWarp.begin([this](const nlohmann::json& m) { link.push_back("msg " + m.dump()); },
                  [this] { link.push_back("leave"); }, {{"id", "pvp"}},
                  [this](const room::MoveEvent& m) {
                    moves.push_back(m);
                    link.push_back("move next " + (m.nextTurn == appWarp.User ? std::string("us") : m.nextTurn));
                  },
                  [this](const std::string&, const std::string&, const std::string& next) {
                    link.push_back("started next " + (next == appWarp.User ? std::string("us") : next));
                  });
  }
  // The link creates the room and waits; the peer joins it by the same properties.
  void linkCreatesPeerJoins() {
    // The link goes first so that its room exists when the peer searches by properties. A failed
    // ASSERT in here leaves only this helper, and the calling test goes on.
    connectLink();
    joinLink();
    ASSERT_TRUE(linkSaw("connectFunc"));
    connectPeer();
    peer->client.joinRoomWithProperties(appWarp.roomProperties());
    ASSERT_TRUE(peerSaw("join 0 " + appWarp.roomID));
    ASSERT_TRUE(linkSaw("joinFunc"));
    // Subscribed before beginLink, so that the peer is listening when begin sends the profile.
    peer->client.subscribeRoom(appWarp.roomID);
    ASSERT_TRUE(peerSaw("subscribe 0 " + appWarp.roomID));
    beginLink();
  }

  // The root object keeps clocks of its own, so a loop must run before it is made.
  engine::MainLoop loop;
  // The service outlives the root object, whose link still holds a connection to it.
  std::unique_ptr<Network> net;
  Game game;
  AppWarp& appWarp = game.appWarp;
  // Declared after game and net, so it is destroyed before them.
  std::unique_ptr<Peer> peer;
  std::vector<std::string> link;
  std::vector<room::MoveEvent> moves;
};

TEST_P(AppWarpLink, TheCreatorWaitsThenMeetsTheJoiner) {
  linkCreatesPeerJoins();
  EXPECT_EQ(link, (std::vector<std::string>{"connect 0", "connectFunc", "joinFunc"}));
  // The creator ends in state 3, while a link that joins an existing room ends in state 2.
  EXPECT_EQ(appWarp.State, 3);
  EXPECT_EQ(appWarp.User.size(), 16u);
  ASSERT_TRUE(peerSaw("said " + appWarp.User + " {\"id\":\"pvp\"}")) << "begin sends our profile";
}

TEST_P(AppWarpLink, TheJoinerMeetsAtItsSubscription) {
  connectPeer();
  // These properties must match what the link searches for; otherwise it would make a room of its
  // own and log connectFunc.
  peer->client.createTurnRoom("room", "admin", 2, {{"lvlRange", 9}, {"version", "201"}}, 40);
  ASSERT_TRUE(pump([&] { return peer->rec->lines.back().rfind("create 0 ", 0) == 0; }));
  // "create 0 " is nine characters long, and the room id follows it.
  const std::string id = peer->rec->lines.back().substr(9);
  peer->client.joinRoom(id);
  peer->client.subscribeRoom(id);
  ASSERT_TRUE(peerSaw("subscribe 0 " + id));
  connectLink();
  joinLink();
  ASSERT_TRUE(linkSaw("joinFunc"));
  EXPECT_EQ(link, (std::vector<std::string>{"connect 0", "joinFunc"}));
  EXPECT_EQ(appWarp.State, 2);
  EXPECT_EQ(appWarp.roomID, id);
  ASSERT_TRUE(peerSaw("joined " + appWarp.User));
}

TEST_P(AppWarpLink, ChatsReachTheOtherSideButNotTheirOwnListener) {
  linkCreatesPeerJoins();
  peer->client.sendChat("{\"id\":\"loaded\"}");
  peer->client.sendChat("not json");
  ASSERT_TRUE(linkSaw("msg {\"id\":\"loaded\"}"));
  appWarp.send({{"id", "sync"}, {"life", 734}});
  ASSERT_TRUE(peerSaw("said " + appWarp.User + " {\"id\":\"sync\",\"life\":734}"));
  // Sent last as a marker: once it has arrived, the text that is not JSON has had its turn, and
  // the count below is final.
  peer->client.sendChat("{\"id\":\"end\"}");
  ASSERT_TRUE(linkSaw("msg {\"id\":\"end\"}"));
  EXPECT_EQ(std::count_if(link.begin(), link.end(), [](const std::string& l) { return l.rfind("msg", 0) == 0; }), 2)
      << "neither our own chats nor text that is not JSON reach msgFunc";
}

TEST_P(AppWarpLink, AMoveReachesBothSidesWithTheNextTurn) {
  linkCreatesPeerJoins();
  appWarp.startGame();
  ASSERT_TRUE(linkSaw("started next us")) << "the creator moves first under the test policy";
  appWarp.sendTurn({{"id", 3}, {"damage", 0.1}});
  ASSERT_TRUE(linkSaw("move next peer"));
  ASSERT_TRUE(peerSaw("moved " + appWarp.User + " next peer"));
  // The keys arrive sorted because nlohmann::json keeps an object's keys in order, so damage comes
  // before id.
  EXPECT_EQ(peer->rec->moves.back().moveData, "{\"damage\":0.1,\"id\":3}");
  peer->client.sendMove("{\"timeUp\":true}");
  ASSERT_TRUE(linkSaw("move next us"));
  EXPECT_EQ(moves.back().sender, "peer");
}

TEST_P(AppWarpLink, ChatAndMoveLimitsCountUtf16Units) {
  linkCreatesPeerJoins();
  appWarp.startGame();
  ASSERT_TRUE(linkSaw("started next us"));
  // {"t":"..."} adds 8 units to the text.
  const std::string greek = "\xce\xb1";
  // The letter is two bytes in UTF-8 but one UTF-16 unit. 505 letters and the 8 units around them
  // make 513, one over the chat limit of 512; the 504 below make exactly 512, though they take
  // 1016 bytes.
  appWarp.send({{"t", repeat(greek, 505)}});
  appWarp.send({{"t", repeat(greek, 504)}});
  ASSERT_TRUE(pump([&] { return peer->rec->lines.back().rfind("said", 0) == 0; }));
  // The same check for moves, whose limit is 1024: 1017 and 8 make 1025, which is dropped, and
  // 1016 and 8 make 1024, which passes.
  appWarp.sendTurn({{"t", repeat(greek, 1017)}});
  appWarp.sendTurn({{"t", repeat(greek, 1016)}});
  ASSERT_TRUE(pump([&] { return !peer->rec->moves.empty(); }));
  // Leaves time for a message that is too long to turn up before the lines are counted.
  pump([] { return false; }, 50);
  const auto said = std::count_if(peer->rec->lines.begin(), peer->rec->lines.end(),
                                  [](const std::string& l) { return l.rfind("said", 0) == 0; });
  EXPECT_EQ(said, 2) << "the profile and the chat of 512 units";
  ASSERT_EQ(peer->rec->moves.size(), 1u);
  EXPECT_EQ(room::utf16Length(peer->rec->moves[0].moveData), 1024u);
}

TEST_P(AppWarpLink, EndGameBeforeConnectingAndTwiceDoesNothing) {
  appWarp.endGame();
  EXPECT_FALSE(appWarp.client);
  connectLink();
  appWarp.endGame();
  appWarp.endGame();
  pump([] { return false; }, 100);
  EXPECT_EQ(appWarp.roomID, "");
  EXPECT_FALSE(appWarp.Connected);
  EXPECT_EQ(link, std::vector<std::string>{"connect 0"});
}

TEST_P(AppWarpLink, EndGameDuringAConnectLeavesNoStaleResult) {
  appWarp.connect([this](int code, const std::string&) { link.push_back("first " + std::to_string(code)); });
  const std::string firstUser = appWarp.User;
  // No poll has run since connect, so the attempt is still under way when it is given up.
  appWarp.endGame();
  pump([] { return false; }, 100);
  EXPECT_EQ(link, std::vector<std::string>{});
  connectLink();
  pump([] { return false; }, 100);
  EXPECT_EQ(link, std::vector<std::string>{"connect 0"});
  EXPECT_NE(appWarp.User, firstUser) << "a new connection draws a new name";
}

TEST_P(AppWarpLink, ACutSocketIsRestoredWithinTheAllowance) {
  linkCreatesPeerJoins();
  net->sever(appWarp.User);
  ASSERT_TRUE(linkSaw("connect 9"));
  EXPECT_FALSE(appWarp.Connected);
  ASSERT_TRUE(peerSaw("paused " + appWarp.User));
  appWarp.tryRecover();
  ASSERT_TRUE(linkSaw("connect 8"));
  EXPECT_TRUE(appWarp.Connected);
  ASSERT_TRUE(peerSaw("resumed " + appWarp.User));
  net->sever("peer");
  ASSERT_TRUE(pump([&] { return game.pvpMatch().paused(); })) << "the link pauses the match";
}

TEST_P(AppWarpLink, PastTheAllowanceTheOtherSideSeesTheUserLeave) {
  linkCreatesPeerJoins();
  const std::string id = appWarp.roomID;
  net->sever(appWarp.User);
  ASSERT_TRUE(linkSaw("connect 9"));
  // Waits until the service has noticed the cut, so that the time moved next counts against the
  // allowance.
  ASSERT_TRUE(peerSaw("paused " + appWarp.User));
  net->advance(10000);
  ASSERT_TRUE(peerSaw("left " + appWarp.User));
  appWarp.tryRecover();
  ASSERT_TRUE(linkSaw("connect 5"));
  // With the link's user already gone, the peer is the last one in the room, and its leaving
  // removes the room.
  peer->client.disconnect();
  ASSERT_TRUE(pump([&] { return net->roomCount() == 0; }));
}

TEST_P(AppWarpLink, AnUnplayedTurnPassesWithAnEmptyMove) {
  linkCreatesPeerJoins();
  appWarp.startGame();
  ASSERT_TRUE(linkSaw("started next us"));
  // The turn runs out after this time, and the service passes it on with an empty move in the name
  // of the user who held it.
  net->advance(40000);
  ASSERT_TRUE(linkSaw("move next peer"));
  EXPECT_EQ(moves.back().moveData, "");
  EXPECT_EQ(moves.back().sender, appWarp.User);
}

TEST_P(AppWarpLink, ANextTurnForManualNextTurnChangesNothing) {
  linkCreatesPeerJoins();
  appWarp.startGame();
  ASSERT_TRUE(linkSaw("started next us"));
  appWarp.setNextTurn();
  // The peer is already subscribed. The repeat only produces an answer to wait for, the second
  // such line, before the turn holder is read.
  peer->client.subscribeRoom(appWarp.roomID);
  ASSERT_TRUE(pump([&] {
    return std::count(peer->rec->lines.begin(), peer->rec->lines.end(), "subscribe 0 " + appWarp.roomID) == 2;
  }));
  EXPECT_EQ(net->room(appWarp.roomID)->turnHolder, appWarp.User);
}

TEST_P(AppWarpLink, AnAbandonedRoomIsNeverMatched) {
  connectLink();
  joinLink();
  ASSERT_TRUE(linkSaw("connectFunc"));
  // Leaving must take the room out of matching, so the peer's search by the same properties below
  // finds none and is answered with 2.
  appWarp.endGame();
  connectPeer();
  peer->client.joinRoomWithProperties(appWarp.roomProperties());
  ASSERT_TRUE(peerSaw("join 2 "));
}

INSTANTIATE_TEST_SUITE_P(Links, AppWarpLink, ::testing::Values(Link::InProcess, Link::Loopback),
                         [](const auto& info) { return info.param == Link::InProcess ? "InProcess" : "Loopback"; });

} // namespace

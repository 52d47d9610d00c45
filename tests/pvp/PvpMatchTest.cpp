/*
 * Drives both ends of a match inside one process, from the search for an opponent to moves, life
 * syncs, pauses and departures. A Side joins a connection, a fake game and a source of draws to
 * the match under test, and the sides meet through an in-process room service, or through a real
 * roomd in the last test. Messages are handled when a test polls the connections, and delayed
 * calls wait in a list until the test runs them, so a test decides what happens before what. The
 * fake game's place decides whether the match has a battle to talk to.
 */
#include "online/PvpMatch.h"

#include "../room/RoomTestKit.h"
#include "engine/core/MainLoop.h"
#include "online/AppWarp.h"
#include "online/PvpChatMessage.h"
#include "online/PvpMatchHost.h"
#include "server/local/RoomdProcess.h"
#include "server/proto/Protocol.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace roomtest;

// What the match asked of the battle, one line each.
struct FakeBattle : PvpBattle {
  // Turn starts, pauses and results share one list, so its size shows whether something happened
  // twice and its last entry what happened last. Replayed moves are kept apart and don't disturb
  // that count.
  std::vector<std::string> calls;
  std::vector<PvpTurn> replayed;
  std::int32_t life = 800;
  // Starts at 0, a life that no side has in these tests, so another value proves that a sync
  // arrived.
  std::int32_t enemyLife = 0;

  std::int32_t playerLife() const override { return life; }
  void setEnemyLife(std::int32_t value) override { enemyLife = value; }
  void multiplayer_startOurTurn() override { calls.push_back("our turn"); }
  void multiplayer_startEnemyTurn() override { calls.push_back("enemy turn"); }
  void hideAllUi() override {}
  void getMultiplayerAction(const PvpTurn& turn) override { replayed.push_back(turn); }
  void setGamePaused(bool paused) override { calls.push_back(paused ? "paused" : "resumed"); }
  void showWinLoseScreen(bool win) override { calls.push_back(win ? "win" : "lose"); }
};

// One side's game: the panel's status lines, the tickets it opened, and a battle shown once the test says so.
struct FakeHost : PvpMatchHost {
  Where place = Where::Map;
  FakeBattle fight;
  std::int32_t level = 7;
  std::vector<std::string> statuses;
  std::vector<FightTicket> tickets;
  int errors = 0;
  int cancels = 0;
  bool reconnecting = false;
  // Delayed calls with their delays, run when the test says so.
  std::vector<std::pair<double, std::function<void()>>> pending;

  Where where() const override { return place; }
  // Null until the place is Battle, so whatever the match does before that can't leave a trace in
  // the fake fight.
  PvpBattle* battle() override { return place == Where::Battle ? &fight : nullptr; }
  std::int32_t ownLevel() const override { return level; }
  PvpProfile ownProfile(int arena) const override {
    return {"enemydog", "Brave Doggo", level, startingLook(), {0.05, 45, 0.9, 20, 0.1, 800}, arena, "android"};
  }
  void updatePvpText(const std::string& key, bool, const std::string& more) override {
    // The extra text is joined with a space, so a status can read "cantconnect (resource moved)".
    statuses.push_back(more.empty() ? key : key + " " + more);
  }
  void resetPvpTextUpdated() override {}
  void cancelSearchPvp() override { ++cancels; }
  void hidePvp() override {}
  void showReconnecting(bool show) override { reconnecting = show; }
  void showConnectionError() override { ++errors; }
  void openBattle(const FightTicket& ticket) override {
    tickets.push_back(ticket);
    // Opening stops halfway: the test itself sets Battle later. That gap lets a test make the peer
    // leave while the game is still switching.
    place = Where::Switching;
  }
  void later(double seconds, std::function<void()> call) override { pending.emplace_back(seconds, std::move(call)); }
  // Runs the delayed calls due so far and tells their delays.
  std::vector<double> runLater() {
    // The list is moved out first because a call may ask for another delay; adding to the vector
    // during the loop would invalidate it. Such new calls wait for the next runLater. No time
    // passes here: all that was pending runs, however long its delay.
    auto due = std::move(pending);
    pending.clear();
    std::vector<double> delays;
    for (auto& [seconds, call] : due) {
      delays.push_back(seconds);
      call();
    }
    return delays;
  }
};

struct Side {
  Side(room::Connector connector, std::unique_ptr<engine::Random> draws) : random(std::move(draws)) {
    // The connector is set after the match member has been built, but before a test can start a
    // search.
    link.connector = std::move(connector);
  }
  Side(room::Connector connector, std::uint64_t seed)
      : Side(std::move(connector), std::make_unique<engine::Random>(seed)) {}
  AppWarp link;
  FakeHost host;
  std::unique_ptr<engine::Random> random;
  // Declared last, because its initializer uses link, host and random, and members are built in
  // declaration order. It is also destroyed first, while those three still exist.
  PvpMatch match{link, host, *random};
};

// The limit is a number of rounds, not a time, and the condition is checked after the listed sides
// were polled. A side left out of the list handles nothing meanwhile. With a condition that is
// never true, the call just gives late messages 50 rounds to arrive, before a check that nothing
// more happened.
bool pumpSides(const std::vector<Side*>& sides, const std::function<bool()>& done, int rounds = 4000) {
  for (int i = 0; i < rounds; ++i) {
    for (Side* side : sides)
      side->link.poll();
    if (done())
      return true;
  }
  return false;
}

// A side whose first look for another room comes after 3 s and `jitter` more; every later draw is 0.9.
std::unique_ptr<engine::Random> looksAfter(double jitter) {
  // The draws are used in order, so the jitter has to be the second one the match takes. Another
  // draw made before it would shift the delays of 3.25 and 3.75 that a test below expects.
  auto draws = std::make_unique<engine::ScriptedRandom>(std::initializer_list<double>{0.5, jitter});
  for (int k = 0; k < 20; ++k)
    draws->push(0.9);
  return draws;
}

class PvpMatchFlow : public ::testing::Test {
protected:
  // Polls the two fixture sides, and the test's own client once there is one, before it asks for
  // the condition.
  bool pump(const std::function<bool()>& done, int rounds = 4000) {
    for (int i = 0; i < rounds; ++i) {
      a.link.poll();
      b.link.poll();
      if (raw)
        raw->client.poll();
      if (done())
        return true;
    }
    return false;
  }
  // Both search at random; the first creates the room, the second joins it, and each opens its battle.
  void meet() {
    // The second side starts after the first is waiting in its room. Started together, both could
    // create a room, which is the race tested further down.
    a.match.connectToAppWarp();
    ASSERT_TRUE(
        pump([&] { return a.link.State == 3 && !a.host.statuses.empty() && a.host.statuses.back() == "searching"; }));
    b.match.connectToAppWarp();
    ASSERT_TRUE(pump([&] { return a.host.tickets.size() == 1 && b.host.tickets.size() == 1; }));
    // Opening a battle left both hosts at Switching; from here on the match finds a battle to
    // call. A failed ASSERT above leaves this helper but not the test that called it.
    a.host.place = b.host.place = PvpMatchHost::Where::Battle;
  }
  // A client of the test's own takes the seat of a's room.
  room::RoomClient& rawPeerJoins() {
    // A test that needs a particular search, such as one for a private room, starts it before
    // calling this, and it is then kept.
    if (a.host.statuses.empty())
      a.match.connectToAppWarp();
    EXPECT_TRUE(pump([&] { return a.link.State == 3 && a.host.statuses.back() == "searching"; }));
    raw = std::make_unique<Peer>(service->connector());
    // Each request waits for the recorded answer to the one before, as the client can't join
    // before it is connected.
    const auto step = [&](const std::string& line) { EXPECT_TRUE(pump([&] { return raw->rec->has(line); })) << line; };
    raw->client.connect("hostile");
    step("connect 0");
    // Asking with the properties of a's own room leads the client to that room.
    raw->client.joinRoomWithProperties(a.link.roomProperties());
    step("join 0 " + a.link.roomID);
    raw->client.subscribeRoom(a.link.roomID);
    step("subscribe 0 " + a.link.roomID);
    EXPECT_TRUE(pump([&] { return a.match.live(); }));
    // The client belongs to the fixture, so the reference is good until the test ends or this
    // helper is called again.
    return raw->client;
  }

  engine::MainLoop loop;
  // Stands before the sides, whose initializers ask it for a connector.
  std::shared_ptr<room::LocalRoomService> service = room::LocalRoomService::create(testOptions());
  Side a{service->connector(), 1};
  Side b{service->connector(), 2};
  std::unique_ptr<Peer> raw;
};

TEST(PvpMatch, LevelBands) {
  // Levels up to 9 keep their own band here, an even level above that falls to the odd one below
  // it (12 gives 11), and 15 is the highest band, so 40 gives 15.
  const std::pair<int, int> cases[] = {{1, 1},   {8, 8},   {9, 9},   {10, 9}, {11, 11},
                                       {12, 11}, {14, 13}, {15, 15}, {40, 15}};
  for (const auto& [level, band] : cases)
    EXPECT_EQ(PvpMatch::levelBand(level), band) << level;
}

TEST(PvpMatch, Tickets) {
  struct Case {
    const char* what;
    bool privateRoom;
    int opponentLevel;
    std::vector<double> draws;
    Reward reward;
    bool friendly;
  };
  // The own level is 7 in each case. A private room gives nothing even against level 30, and a
  // stronger opponent gives the key without a draw. At equal level the first draw decides: 0.86 is
  // above 6/7, about 0.857, and gives the key, while 0.85 is below it and leads on to the gems.
  // There the later draws settle kind, number and special: 0.4 is the second of three kinds, 0.6
  // makes it two, and 0.8 adds the special that 0.75 misses.
  const Case cases[] = {
      {"a private room", true, 30, {}, {0, {0, 0, 0, 0}, false}, true},
      {"a stronger opponent", false, 8, {}, {70, {0, 0, 0, 0}, true}, false},
      {"the key one time in seven", false, 7, {0.86}, {70, {0, 0, 0, 0}, true}, false},
      {"two gems of the second kind and a special", false, 7, {0.85, 0.4, 0.6, 0.8}, {70, {0, 2, 0, 1}, false}, false},
      {"one gem of the third kind", false, 3, {0.1, 0.99, 0.2, 0.75}, {70, {0, 0, 1, 0}, false}, false},
  };
  for (const Case& c : cases) {
    // A new script for each case, so draws left over from one can't reach the next.
    engine::ScriptedRandom random(c.draws);
    const FightTicket ticket = PvpMatch::ticket(c.privateRoom, c.opponentLevel, 7, random);
    EXPECT_TRUE(ticket.pvp) << c.what;
    EXPECT_EQ(ticket.friendly, c.friendly) << c.what;
    EXPECT_EQ(ticket.reward, c.reward) << c.what;
  }
}

TEST_F(PvpMatchFlow, TwoSearchersMeetAndEachOpensItsBattleOnceWithThePeersProfile) {
  meet();
  EXPECT_EQ(a.host.statuses,
            (std::vector<std::string>{"searchingPvp", "connected", "joining", "searching", "opponentFound"}));
  ASSERT_TRUE(a.match.multiplayerCreature && b.match.multiplayerCreature);
  EXPECT_EQ(a.match.multiplayerCreature->name, "Brave Doggo");
  // The arena travels in the profile: the joiner must hold the one the creator selected.
  EXPECT_EQ(b.match.multiplayerCreature->arena, a.match.selectedArena);
  EXPECT_EQ(a.match.ourPvpLoadState, "joined");
  EXPECT_EQ(b.match.oppPvpLoadState, "dontknow");
  // The profiles sent again on opening arrive in the battle and change nothing.
  pump([] { return false; }, 50);
  EXPECT_EQ(a.host.tickets.size(), 1u);
  EXPECT_EQ(b.host.tickets.size(), 1u);
  EXPECT_TRUE(a.match.live() && b.match.live());
}

TEST_F(PvpMatchFlow, TheRoomGameStartsOnceByTheCreatorInEveryReadyOrder) {
  enum class Order { CreatorFirst, JoinerFirst, Crossing };
  for (Order order : {Order::CreatorFirst, Order::JoinerFirst, Order::Crossing}) {
    SCOPED_TRACE(static_cast<int>(order));
    // The fixture is used three times, so both sides first leave the match of the pass before.
    a.match.gameExited();
    b.match.gameExited();
    // The host is overwritten in place, not replaced, because the match was given a reference to
    // this very object.
    a.host = FakeHost{};
    b.host = FakeHost{};
    meet();
    if (order == Order::CreatorFirst) {
      a.match.startAppWarpGame();
      // These rounds bring the first side's notice to the other before that one is ready too. The
      // crossing case leaves them out, so both notices are under way at once.
      pump([] { return false; }, 50);
      b.match.startAppWarpGame();
    } else if (order == Order::JoinerFirst) {
      b.match.startAppWarpGame();
      pump([] { return false; }, 50);
      a.match.startAppWarpGame();
    } else {
      a.match.startAppWarpGame();
      b.match.startAppWarpGame();
    }
    ASSERT_TRUE(pump([&] { return !a.host.fight.calls.empty() && !b.host.fight.calls.empty(); }));
    // A second start would come a little after the first, so there is time for it before the calls
    // are counted.
    pump([] { return false; }, 50);
    EXPECT_EQ(a.host.fight.calls.size(), 1u) << "one game start";
    EXPECT_EQ(b.host.fight.calls.size(), 1u);
    EXPECT_NE(a.host.fight.calls[0], b.host.fight.calls[0]) << "one side has the first turn";
  }
}

TEST_F(PvpMatchFlow, MovesReplayOnTheOtherSideAndLivesSyncOnRequest) {
  meet();
  a.match.startAppWarpGame();
  b.match.startAppWarpGame();
  ASSERT_TRUE(pump([&] { return !a.host.fight.calls.empty() && !b.host.fight.calls.empty(); }));
  // The room decides who begins, so the roles are taken from the first call each fight received.
  Side& mover = a.host.fight.calls[0] == "our turn" ? a : b;
  Side& other = &mover == &a ? b : a;
  mover.match.sendTurn(PvpTurn::stun());
  ASSERT_TRUE(pump([&] { return other.host.fight.replayed.size() == 1; }));
  EXPECT_EQ(other.host.fight.replayed[0].kind, PvpTurn::Kind::Stun);
  EXPECT_TRUE(mover.host.fight.replayed.empty()) << "our own move is not replayed";
  // The replay and the change of turn are separate calls, so the turn is waited for on its own.
  ASSERT_TRUE(pump([&] { return other.host.fight.calls.back() == "our turn"; }));
  EXPECT_EQ(mover.host.fight.calls.back(), "enemy turn");

  other.host.fight.life = 512;
  mover.host.fight.life = 734;
  // One request updates both sides: it carries 512 to the mover, whose answer brings 734 back.
  // Once the answer is here, the mover must already have the 512.
  other.match.resync();
  ASSERT_TRUE(pump([&] { return other.host.fight.enemyLife == 734; })) << "sync answered with sync2";
  EXPECT_EQ(mover.host.fight.enemyLife, 512);
}

TEST_F(PvpMatchFlow, APeerThatLeavesDuringTheBattleLosesIt) {
  meet();
  b.match.gameExited();
  ASSERT_TRUE(pump([&] { return !a.host.fight.calls.empty(); }));
  EXPECT_EQ(a.host.fight.calls.back(), "win");
  EXPECT_FALSE(a.match.live());
}

TEST_F(PvpMatchFlow, APeerThatLeavesDuringTheSwitchLeavesNoLiveMatchAndNoNewSearch) {
  meet();
  // Back to the state between ticket and battle, where battle() is null and no win can be shown.
  a.host.place = PvpMatchHost::Where::Switching;
  b.match.gameExited();
  ASSERT_TRUE(pump([&] { return !a.match.live(); }));
  // The one search counted is the one meet() started; a second would mean that the match looked
  // for a new opponent while the game was opening a battle.
  EXPECT_EQ(std::count(a.host.statuses.begin(), a.host.statuses.end(), "searchingPvp"), 1);
}

TEST_F(PvpMatchFlow, APeerThatLeavesBeforeItsProfileStartsTheSameSearchAgainFromTheMap) {
  // Started before the raw client joins, so that the helper keeps this private search and doesn't
  // begin a random one.
  a.match.connectToAppWarp("room42");
  // The client leaves without having sent a profile, and the host is still on the map, so the
  // search has to begin again.
  rawPeerJoins().disconnect();
  const auto searches = [&] { return std::count(a.host.statuses.begin(), a.host.statuses.end(), "searchingPvp"); };
  ASSERT_TRUE(pump([&] { return searches() == 2; })) << testing::PrintToString(a.host.statuses);
  EXPECT_EQ(a.link.exactRoomId, "room42") << "a private room's search never turns into a random one";
}

TEST_F(PvpMatchFlow, FailingConnectionResultsReachTheBattleAsTheErrorAndThePanelAsItsText) {
  // The result codes are handed in directly, with no connection behind them. One code adds a
  // reason in brackets, the other gives the bare text.
  a.match.Connected(room::kMoved);
  EXPECT_EQ(a.host.statuses.back(), "cantconnect (resource moved)");
  EXPECT_EQ(a.host.cancels, 1);
  a.match.Connected(room::kNotAllowed);
  EXPECT_EQ(a.host.statuses.back(), "cantconnect");
  a.host.place = PvpMatchHost::Where::Battle;
  a.match.Connected(room::kConnectionError);
  EXPECT_EQ(a.host.errors, 1);
  // Still 2, one for each failure on the map: in a battle the error is shown and no search is
  // cancelled.
  EXPECT_EQ(a.host.cancels, 2);
}

TEST_F(PvpMatchFlow, APauseStopsTheBattlesClockAndTheResumeSyncs) {
  meet();
  a.match.pauseGameConnection(true);
  EXPECT_TRUE(a.host.reconnecting);
  EXPECT_TRUE(a.match.paused());
  a.match.pauseGameConnection(false);
  EXPECT_FALSE(a.host.reconnecting);
  // The room game was never started here, so no turn calls stand among these two.
  EXPECT_EQ(a.host.fight.calls, (std::vector<std::string>{"paused", "resumed"}));
  a.host.fight.life = 321;
  // Either life is accepted, because it depends on when the sync reads it: 800 before the line
  // above, 321 after it. The peer's view began at 0, so both values prove that a sync went out.
  ASSERT_TRUE(pump([&] { return b.host.fight.enemyLife == 321 || b.host.fight.enemyLife == 800; }));
}

TEST_F(PvpMatchFlow, AHostilePeersMessagesChangeNothingAndItsBadMovesPassTheTurn) {
  room::RoomClient& hostile = rawPeerJoins();
  // The texts go wrong at different depths: no JSON at all, JSON that is no object, a profile with
  // fields left out, a level far out of range, and a life that is a string.
  for (const char* text :
       {"not json", "[1,2]", R"({"id":"pvp","creature":"enemybat"})",
        R"({"id":"pvp","creature":"enemydog","look":[],"level":1e9})", R"({"id":"sync","life":"x"})"})
    hostile.sendChat(text);
  // Waits for nothing in particular; it gives the messages time to arrive, so that the empty
  // ticket list means something.
  pump([] { return false; }, 200);
  EXPECT_TRUE(a.host.tickets.empty()) << "no broken profile opens a battle";
  EXPECT_FALSE(a.match.multiplayerCreature);

  // No ticket was opened, so the test moves the host into the battle itself and starts the room
  // game through the link, without waiting for a ready notice from the peer.
  a.host.place = PvpMatchHost::Where::Battle;
  a.link.startGame();
  ASSERT_TRUE(pump([&] { return !a.host.fight.calls.empty(); }));
  // If a has the first turn, it gives it away with a time-up, since the peer's move has to come in
  // the peer's own turn.
  if (a.host.fight.calls.back() == "our turn") {
    a.match.sendTurn(PvpTurn::timeUp());
    ASSERT_TRUE(pump([&] { return a.host.fight.calls.back() == "enemy turn"; }));
  }
  hostile.sendMove(R"({"id":"lvl1_teeth","damage":1e9,"hitNumber":100000})");
  ASSERT_TRUE(pump([&] { return a.host.fight.replayed.size() == 1; }));
  EXPECT_EQ(a.host.fight.replayed[0].kind, PvpTurn::Kind::TimeUp) << "a move of no table row is a time-up";
  EXPECT_EQ(a.host.fight.calls.back(), "our turn") << "and the turn still passes";
}

// Two who search at once both find no room waiting and both create one. At the next look the one whose room sorts
// later leaves it and enters the other's, so they meet in the one room left and its creator starts the game.
TEST(PvpSearchRace, TwoWhoSearchAtOnceBothCreateAndTheLaterRoomMovesToTheEarlier) {
  engine::MainLoop loop;
  auto service = room::LocalRoomService::create(testOptions());
  Side c{service->connector(), looksAfter(0.25)};
  Side d{service->connector(), looksAfter(0.75)};
  c.match.connectToAppWarp();
  d.match.connectToAppWarp();
  ASSERT_TRUE(pumpSides({&c, &d}, [&] { return c.link.waitingAlone && d.link.waitingAlone; }));
  EXPECT_EQ(service->core().roomCount(), 2u) << "both created a room";
  const std::string cRoom = c.link.roomID;
  const std::string dRoom = d.link.roomID;
  // Which side got the earlier room is not fixed, so the roles follow from the ids: with dRoom
  // before cRoom, c moves.
  Side& mover = dRoom < cRoom ? c : d;
  Side& stayer = &mover == &c ? d : c;

  // The 3 s and c's jitter of 0.25. The looks are run one at a time, c's first, with rounds
  // between them for c's move if it is the one to go.
  EXPECT_EQ(c.host.runLater(), std::vector<double>{3.25});
  pumpSides(
      {&c, &d}, [] { return false; }, 50);
  // d may have met c meanwhile; its first delayed call is still its look.
  EXPECT_EQ(d.host.runLater().front(), 3.75);
  ASSERT_TRUE(pumpSides({&c, &d}, [&] { return c.host.tickets.size() == 1 && d.host.tickets.size() == 1; }));

  EXPECT_EQ(service->core().roomCount(), 1u);
  // The room whose id sorts first must be the one that is left.
  const auto left = service->core().room(std::min(cRoom, dRoom));
  ASSERT_TRUE(left);
  EXPECT_EQ(left->occupants.size(), 2u);
  EXPECT_EQ(mover.link.State, 2) << "the mover joined a room that was there";
  EXPECT_EQ(stayer.link.State, 3);
  EXPECT_EQ(mover.host.statuses.back(), "opponentFound");
  // The looks stop once the opponent is there.
  c.host.runLater();
  d.host.runLater();
  EXPECT_TRUE(c.host.pending.empty() && d.host.pending.empty());

  c.host.place = d.host.place = PvpMatchHost::Where::Battle;
  c.match.startAppWarpGame();
  d.match.startAppWarpGame();
  ASSERT_TRUE(pumpSides({&c, &d}, [&] { return !c.host.fight.calls.empty() && !d.host.fight.calls.empty(); }));
  pumpSides(
      {&c, &d}, [] { return false; }, 50);
  // One start makes one call on each side, 2 in all; a second start would add more.
  EXPECT_EQ(c.host.fight.calls.size() + d.host.fight.calls.size(), 2u) << "the room game started once";
  EXPECT_NE(c.host.fight.calls[0], d.host.fight.calls[0]);
}

TEST(PvpSearchRace, TheMoveToARoomGoneMeanwhileEndsTheSearchWithTheConnectionError) {
  engine::MainLoop loop;
  auto service = room::LocalRoomService::create(testOptions());
  Side c{service->connector(), looksAfter(0.25)};
  Side d{service->connector(), looksAfter(0.75)};
  c.match.connectToAppWarp();
  d.match.connectToAppWarp();
  ASSERT_TRUE(pumpSides({&c, &d}, [&] { return c.link.waitingAlone && d.link.waitingAlone; }));
  Side& mover = d.link.roomID < c.link.roomID ? c : d;
  Side& stayer = &mover == &c ? d : c;
  // The mover's look is answered before the other side quits and takes its room with it.
  mover.host.runLater();
  stayer.match.gameExited();
  ASSERT_TRUE(pumpSides({&mover}, [&] { return mover.host.cancels == 1; }));
  EXPECT_EQ(mover.host.statuses.back(), "cantconnect (connection error)");
  EXPECT_FALSE(mover.link.Connected);
  // More rounds, so that a search begun again would have time to make a room and show in the
  // count.
  pumpSides(
      {&mover}, [] { return false; }, 50);
  EXPECT_EQ(service->core().roomCount(), 0u) << "no room made again";
}

TEST(PvpSearchRace, ARefusedSearchCreationOrJoinEndsTheSearchWithTheConnectionError) {
  struct Case {
    const char* what;
    std::function<void(room::CoreOptions&)> limit;
    // Runs once the room is made, before its creator enters it.
    std::function<void(room::LocalRoomService&)> meanwhile;
  };
  const Case cases[] = {
      {"the search by properties is over the request allowance", [](room::CoreOptions& o) { o.requestBurst = 1; }, {}},
      {"the room creation is over the room cap", [](room::CoreOptions& o) { o.maxRooms = 0; }, {}},
      {"the room made is dropped before its creator enters it",
       {},
       [](room::LocalRoomService& service) { service.advance(30000); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::MainLoop loop;
    room::CoreOptions options = testOptions();
    // A case without a limit or a step in between leaves that function empty, and calling an empty
    // std::function throws.
    if (c.limit)
      c.limit(options);
    auto service = room::LocalRoomService::create(options);
    Side side{service->connector(), 3};
    side.match.connectToAppWarp();
    if (c.meanwhile) {
      // The pump stops in the first round after which the room exists, so the step in between
      // comes before the creator's next poll.
      ASSERT_TRUE(pumpSides({&side}, [&] { return service->core().roomCount() == 1; }));
      c.meanwhile(*service);
    }
    ASSERT_TRUE(pumpSides({&side}, [&] { return side.host.cancels == 1; }));
    EXPECT_EQ(side.host.statuses.back(), "cantconnect (connection error)");
    EXPECT_FALSE(side.link.Connected);
    pumpSides(
        {&side}, [] { return false; }, 50);
    // The first two cases never get a room and the third loses it; a count above 0 would mean that
    // the match tried again by itself.
    EXPECT_EQ(service->core().roomCount(), 0u) << "no room made again";
    EXPECT_EQ(side.link.client->phase(), room::RoomClient::Phase::Idle) << "the connection is closed";
  }
}

// Two games that search within 50 ms of each other, through roomd on loopback, meet before the first look of a
// race has had time to come twice.
TEST(PvpSearchRace, TwoMatchesThatSearchWithin50msMeetThroughRoomdWithin5s) {
  using SteadyClock = std::chrono::steady_clock;
  for (const int gapMs : {0, 50}) {
    SCOPED_TRACE(gapMs);
    engine::MainLoop loop;
    // Each gap gets its own server, so no room from the first pass can be found in the second.
    room::RoomdProcess roomd(ROOMD_PATH, {});
    ASSERT_NE(roomd.port(), 0);
    const room::Connector connector = room::webSocketConnector("127.0.0.1", roomd.port());
    Side c{connector, 11};
    Side d{connector, 12};
    // This test runs in real time: delays the matches ask for are turned into due times here and
    // run by step().
    std::vector<std::pair<SteadyClock::time_point, std::function<void()>>> timers;
    const auto step = [&] {
      c.link.poll();
      d.link.poll();
      // A delay counts from the step that collects it, a poll at most after it was asked for. The
      // call is moved out, and the emptied lists below keep it from being collected twice.
      for (Side* side : {&c, &d})
        for (auto& [seconds, call] : side->host.pending)
          timers.emplace_back(SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                                       std::chrono::duration<double>(seconds)),
                              std::move(call));
      c.host.pending.clear();
      d.host.pending.clear();
      for (auto& [due, call] : timers)
        if (call && due <= SteadyClock::now())
          std::exchange(call, nullptr)();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    c.match.connectToAppWarp();
    const auto secondAt = SteadyClock::now() + std::chrono::milliseconds(gapMs);
    // With a gap of 0 this loop does nothing, and the second search starts before the first has
    // been polled at all.
    while (SteadyClock::now() < secondAt)
      step();
    d.match.connectToAppWarp();
    const auto deadline = SteadyClock::now() + std::chrono::seconds(5);
    while (SteadyClock::now() < deadline && (c.host.tickets.empty() || d.host.tickets.empty()))
      step();
    ASSERT_EQ(c.host.tickets.size(), 1u);
    ASSERT_EQ(d.host.tickets.size(), 1u);
    // Either side may end up as creator, so the two states are compared as a pair.
    EXPECT_EQ(std::min(c.link.State, d.link.State), 2) << "one joined";
    EXPECT_EQ(std::max(c.link.State, d.link.State), 3) << "one created";
    EXPECT_EQ(c.link.roomID, d.link.roomID);
    c.match.gameExited();
    d.match.gameExited();
  }
}

} // namespace

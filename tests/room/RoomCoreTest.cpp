/*
 * Drives the room core through JSON frames as a client would, on a clock the tests move by hand,
 * and checks answer codes, notices and room state. The fixture sends a frame, takes the answer out
 * of the recorded output and leaves the notices there to be read afterwards. Helpers build on each
 * other: a login gives a connection, a waiting room needs a logged-in creator, and a started match
 * needs both players subscribed. Time-based rules show up only after the clock is moved and the
 * core ticked. Most table tests build a fresh core for each row, so rows cannot affect one
 * another.
 */
#include "RoomTestKit.h"
#include "server/proto/Protocol.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

using namespace roomtest;
using room::ConnId;

// Stands in for the network: frames are parsed and kept per connection in the order sent, and
// closes are only noted. A frame that is not valid JSON makes json::parse throw, which fails the
// running test.
struct Outbox : room::Outlet {
  std::map<ConnId, std::vector<json>> frames;
  std::vector<ConnId> closed;
  void send(ConnId c, const std::string& f) override { frames[c].push_back(json::parse(f)); }
  void close(ConnId c) override { closed.push_back(c); }
};

// The core driven frame by frame, on a clock that moves only when told.
struct Core {
  // The options are passed on as given; tests that need other limits change a copy of
  // testOptions() first. The core works on this fixture's own clock and outbox, which is why tests
  // can move the one and read the other.
  explicit Core(room::CoreOptions o = testOptions()) : core(o, clock, out) {}

  // The proof covers the user and the current second, so a test that edits either field afterwards
  // holds a proof for the old values. Two calls for one user within the same clock second build
  // the same request.
  json connectRequest(const std::string& user, int recovery = 10) {
    const auto ts = clock.unixSeconds();
    return {{"op", "connect"},     {"rid", 1}, {"user", user},
            {"key", kAppKey},      {"ts", ts}, {"proof", room::connectProof(kSecret, kAppKey, user, ts)},
            {"recovery", recovery}};
  }
  // Sends one frame and returns its answer; notices stay in the box.
  json call(ConnId c, const std::string& frame) {
    // Only frames added by this receive can be the answer, so the size is noted first. Older
    // notices that nobody has read yet stay in front and are skipped.
    const std::size_t before = out.frames[c].size();
    core.receive(c, frame);
    auto& box = out.frames[c];
    // An answer is told from a notice by its "re" field. It is erased from the box so that
    // notices() and direct looks at the frames see notices alone; returning right after the erase
    // keeps the index from being used on the shifted vector.
    for (std::size_t i = before; i < box.size(); ++i) {
      if (box[i].contains("re")) {
        json answer = box[i];
        box.erase(box.begin() + static_cast<long>(i));
        return answer;
      }
    }
    // No answer gives a null json. Calling value() on it, as code() does, throws a type error, so
    // a missing answer fails the test instead of passing as some code.
    return nullptr;
  }
  json call(ConnId c, const json& body) { return call(c, body.dump()); }
  // Yields -1 when an answer carries no code, which matches none of the codes the tests expect.
  int code(ConnId c, const json& body) { return call(c, body).value("code", -1); }
  // The notices a connection got since the last look, in order, as "event user" lines.
  std::vector<std::string> notices(ConnId c) {
    std::vector<std::string> lines;
    // The name is taken from "user", or from "sender" when there is no "user". Move data goes in
    // brackets, so a move with empty data reads "move alice []" and can be told from a notice that
    // has no move data at all.
    for (const auto& f : out.frames[c])
      if (f.contains("ev"))
        lines.push_back(f["ev"].get<std::string>() + " " + f.value("user", f.value("sender", "")) +
                        (f.contains("moveData") ? " [" + f["moveData"].get<std::string>() + "]" : ""));
    // Emptying the box is what makes the next call report only newer notices. Tests also call this
    // just to throw away what the setup produced.
    out.frames[c].clear();
    return lines;
  }
  // Opens a connection and connects in one step. The token is kept under the user name for
  // recover(). The check is an EXPECT because GoogleTest's ASSERT macros need a function that
  // returns void.
  ConnId login(const std::string& user, int recovery = 10) {
    const ConnId c = core.open();
    const json answer = call(c, connectRequest(user, recovery));
    EXPECT_EQ(answer.value("code", -1), room::kSuccess) << user;
    tokens[user] = answer.value("token", "");
    return c;
  }
  // Comes back on a new connection with the token from the login, so callers must go on with the
  // returned id. Notices missed meanwhile land in the new connection's box, with the recover
  // answer already taken out.
  ConnId recover(const std::string& user) {
    const ConnId c = core.open();
    EXPECT_EQ(code(c, {{"op", "recover"}, {"user", user}, {"token", tokens[user]}}), room::kRestored) << user;
    return c;
  }
  // For rooms that must be made: a refusal has no "room", and turning the resulting null into a
  // string throws. Tests that expect a refusal therefore send the create_room request themselves.
  std::string createRoom(ConnId c, const json& props, int turnTime = 40) {
    return call(c, json{{"op", "create_room"},
                        {"name", "room"},
                        {"owner", "admin"},
                        {"maxUsers", 2},
                        {"props", props},
                        {"turnTime", turnTime}})["room"];
  }
  // A creator who made, entered and subscribed its room, as the link does.
  std::string waitingRoom(ConnId c, const json& props, int turnTime = 40) {
    // All three steps are needed before the room can be matched by its properties; a room that is
    // only created, or entered but not subscribed, is not found.
    const std::string id = createRoom(c, props, turnTime);
    EXPECT_EQ(code(c, {{"op", "join_room"}, {"room", id}}), room::kSuccess);
    EXPECT_EQ(code(c, {{"op", "subscribe"}, {"room", id}}), room::kSuccess);
    return id;
  }
  int joinByProps(ConnId c, const json& props) { return code(c, {{"op", "join_props"}, {"props", props}}); }
  // Returns the whole answer, since callers want the room id as well as the code.
  json findByProps(ConnId c, const json& props) { return call(c, {{"op", "find_props"}, {"props", props}}); }
  // Creator "alice" and joiner "bob" in one room with the game started, alice to move.
  void match(ConnId& a, ConnId& b, std::string& id, int turnTime = 40) {
    // The connections and the room id come back through the parameters because the ASSERT macros
    // need a void function. A failed ASSERT ends only this helper, not the test that called it.
    a = login("alice");
    b = login("bob");
    id = waitingRoom(a, props, turnTime);
    ASSERT_EQ(joinByProps(b, props), room::kSuccess);
    ASSERT_EQ(code(b, {{"op", "subscribe"}, {"room", id}}), room::kSuccess);
    ASSERT_EQ(code(a, {{"op", "start_game"}}), room::kSuccess);
    // Drops the notices of the setup, such as bob's joining, so a test's first look shows only
    // what it caused itself.
    notices(a);
    notices(b);
  }
  // Moves the clock by the whole step and then ticks once. Deadlines are tested by stopping one
  // millisecond short and then adding the last one, for example 39999 and 1 for a turn of 40
  // seconds.
  void advance(std::int64_t ms) {
    clock.advance(ms);
    core.tick();
  }

  // The properties match() and most room tests use. The band is a number and the version a text,
  // and that difference counts when rooms are compared.
  json props = {{"lvlRange", 9}, {"version", "201"}};
  std::map<std::string, std::string> tokens;
  // The clock and the outbox must stay declared ahead of the core: members are built in this order
  // and destroyed in reverse, so both exist for as long as the core that uses them.
  room::ManualClock clock;
  Outbox out;
  room::RoomCore core;
};

// Starts each row from a request that would connect and changes one thing in it, so the first row
// shows that the unchanged request is good.
TEST(RoomCoreSessions, ConnectIsRefusedWithoutAValidProof) {
  struct Case {
    const char* rule;
    std::function<void(json&)> change;
    int code;
  };
  // The last two rows expect a bad request although the proof was made for "alice" and no longer
  // fits the name: the form of the name is judged before the proof. Seventeen characters is
  // already too long.
  const Case cases[] = {
      {"a valid proof connects", [](json&) {}, room::kSuccess},
      {"another application key", [](json& r) { r["key"] = std::string(64, 'a'); }, room::kAuthError},
      {"a proof made with another secret",
       [](json& r) { r["proof"] = room::connectProof("other", kAppKey, "alice", r["ts"]); }, room::kAuthError},
      {"a stamp outside the window", [](json& r) { r["ts"] = r["ts"].get<std::int64_t>() - 301; }, room::kAuthError},
      {"no proof", [](json& r) { r.erase("proof"); }, room::kAuthError},
      {"a user name with a symbol", [](json& r) { r["user"] = "ali-ce"; }, room::kBadRequest},
      {"a user name of 17 characters", [](json& r) { r["user"] = std::string(17, 'a'); }, room::kBadRequest},
  };
  for (const auto& c : cases) {
    Core core;
    json request = core.connectRequest("alice");
    c.change(request);
    EXPECT_EQ(core.code(core.core.open(), request), c.code) << c.rule;
  }
}

// A lost connection does not free the name while its session is paused. The clock stands still, so
// the later requests are built from the same user and second as the first, yet the answer is about
// the name in use and not about a used proof.
TEST(RoomCoreSessions, ASecondSessionUnderALiveOrPausedNameIsRefused) {
  Core core;
  const ConnId first = core.login("alice");
  EXPECT_EQ(core.code(core.core.open(), core.connectRequest("alice")), room::kBadRequest);
  core.core.lost(first);
  EXPECT_EQ(core.code(core.core.open(), core.connectRequest("alice")), room::kBadRequest);
  EXPECT_EQ(core.core.sessionCount(), 1u);
}

// Alice's room waits with one set of properties and bob joins with another. He gets in only if
// both sets have the same keys with values equal in type as well as in amount.
TEST(RoomCoreRooms, RoomsMatchOnlyExactlyEqualProperties) {
  struct Case {
    const char* rule;
    json created;
    json searched;
    bool meets;
  };
  // The order of keys does not matter, as the first row shows. The row with 9 and 9.0 needs more
  // than a plain comparison of json values, because the library's == treats an integer and a real
  // of the same amount as equal.
  const Case cases[] = {
      {"same band and version", {{"lvlRange", 9}, {"version", "201"}}, {{"version", "201"}, {"lvlRange", 9}}, true},
      {"another band", {{"lvlRange", 9}, {"version", "201"}}, {{"lvlRange", 11}, {"version", "201"}}, false},
      {"another version", {{"lvlRange", 9}, {"version", "201"}}, {{"lvlRange", 9}, {"version", "200"}}, false},
      {"a number is not its text",
       {{"lvlRange", 9}, {"version", "201"}},
       {{"lvlRange", "9"}, {"version", "201"}},
       false},
      {"an integer is not a real",
       {{"lvlRange", 9}, {"version", "201"}},
       {{"lvlRange", 9.0}, {"version", "201"}},
       false},
      {"a private room is not a random one",
       {{"id", "room1234"}, {"version", "201"}},
       {{"lvlRange", 9}, {"version", "201"}},
       false},
      {"a private room by its name",
       {{"id", "room1234"}, {"version", "201"}},
       {{"id", "room1234"}, {"version", "201"}},
       true},
      {"an extra property",
       {{"lvlRange", 9}, {"version", "201"}},
       {{"lvlRange", 9}, {"version", "201"}, {"x", 1}},
       false},
  };
  for (const auto& c : cases) {
    Core core;
    const ConnId a = core.login("alice");
    const ConnId b = core.login("bob");
    // Only alice's room exists in this core, so a refusal can come only from the comparison and
    // not from a different room being picked.
    core.waitingRoom(a, c.created);
    EXPECT_EQ(core.joinByProps(b, c.searched), c.meets ? room::kSuccess : room::kNotFound) << c.rule;
  }
}

// Each row leaves alice's room in a state where nobody ready is waiting in it. Finding and joining
// must agree that there is no such room.
TEST(RoomCoreRooms, OnlyRoomsWaitingForAnOpponentAreMatched) {
  struct Case {
    const char* rule;
    std::function<void(Core&, ConnId)> creator;
  };
  // The rows cover both sides of waiting: a creator who has not yet finished entering and
  // subscribing, and one who did both and then paused, disconnected or left.
  const Case cases[] = {
      {"creator has not subscribed yet",
       [](Core& core, ConnId a) {
         const std::string id = core.createRoom(a, core.props);
         core.code(a, {{"op", "join_room"}, {"room", id}});
       }},
      {"creator has not entered its room", [](Core& core, ConnId a) { core.createRoom(a, core.props); }},
      {"creator is paused",
       [](Core& core, ConnId a) {
         core.waitingRoom(a, core.props);
         core.core.lost(a);
       }},
      {"creator disconnected",
       [](Core& core, ConnId a) {
         core.waitingRoom(a, core.props);
         core.code(a, {{"op", "disconnect"}});
       }},
      {"creator left its room",
       [](Core& core, ConnId a) {
         const std::string id = core.waitingRoom(a, core.props);
         core.code(a, {{"op", "leave"}, {"room", id}});
       }},
  };
  for (const auto& c : cases) {
    Core core;
    const ConnId a = core.login("alice");
    c.creator(core, a);
    // Bob logs in only after the creator's steps, so he searches against the finished state.
    const ConnId b = core.login("bob");
    EXPECT_EQ(core.findByProps(b, core.props).value("code", -1), room::kNotFound) << c.rule;
    EXPECT_EQ(core.joinByProps(b, core.props), room::kNotFound) << c.rule;
  }
}

// Four rooms wait, three of them with the same properties. The ids are not known in advance, so
// the test works out the expected room from the ids it was given.
TEST(RoomCoreRooms, AWaitingRoomIsFoundWithoutBeingEnteredTheFirstIdOfTheOthers) {
  Core core;
  // Keyed by room id, so the map sorts the ids and its first entry is the room a search should
  // return.
  std::map<std::string, std::string> rooms;
  for (const char* user : {"alice", "bob", "carol"})
    rooms[core.waitingRoom(core.login(user), core.props)] = user;
  const ConnId dave = core.login("dave");
  const json davesProps = {{"lvlRange", 11}, {"version", "201"}};
  core.waitingRoom(dave, davesProps);
  const std::string first = rooms.begin()->first;
  const std::string second = std::next(rooms.begin())->first;
  // Asking as the owner of the lowest room must give the next id, since a user's own room is left
  // out of the search.
  const ConnId firstOwner = *core.core.connectionOf(rooms.begin()->second);

  const json fromOutside = core.findByProps(core.login("erin"), core.props);
  EXPECT_EQ(fromOutside.value("code", -1), room::kSuccess);
  EXPECT_EQ(fromOutside.value("room", ""), first);
  EXPECT_EQ(core.findByProps(firstOwner, core.props).value("room", ""), second) << "its own room left out";
  EXPECT_EQ(core.core.room(first)->occupants.size(), 1u) << "found, not entered";
  EXPECT_TRUE(core.notices(firstOwner).empty());
  // Dave's own room is the only one with band 11, so for him nothing is left to find.
  EXPECT_EQ(core.findByProps(dave, davesProps).value("code", -1), room::kNotFound) << "only another's room";
  // A connection that has not logged in is refused for that reason, even though the properties
  // would match.
  EXPECT_EQ(core.findByProps(core.core.open(), core.props).value("code", -1), room::kConnectionError);
  EXPECT_EQ(core.findByProps(dave, json::array()).value("code", -1), room::kBadRequest);
}

// Follows one room from the join to its end. It outlives its creator as long as bob is inside, and
// goes when the last occupant disconnects.
TEST(RoomCoreRooms, TheCreatorIsToldOfTheJoinerAndEmptyRoomsAreDeleted) {
  Core core;
  const ConnId a = core.login("alice");
  const ConnId b = core.login("bob");
  const std::string id = core.waitingRoom(a, core.props);
  ASSERT_EQ(core.joinByProps(b, core.props), room::kSuccess);
  EXPECT_EQ(core.notices(a), std::vector<std::string>{"user_joined bob"});
  // Without this bob would not hear that alice left, because notices about the room go to
  // subscribers.
  core.code(b, {{"op", "subscribe"}, {"room", id}});
  EXPECT_EQ(core.code(a, {{"op", "disconnect"}}), room::kSuccess);
  EXPECT_EQ(core.notices(b), std::vector<std::string>{"user_left alice"});
  EXPECT_EQ(core.core.roomCount(), 1u);
  core.code(b, {{"op", "disconnect"}});
  EXPECT_EQ(core.core.roomCount(), 0u);
  EXPECT_EQ(core.core.sessionCount(), 0u);
}

// Three rooms that nobody has entered are the most one session may hold. Entering one frees a
// place, so a fourth room can be made, and it is again the unentered ones that count.
TEST(RoomCoreRooms, ASessionHoldsAFewEmptyRoomsThatEndWithIt) {
  Core core;
  const ConnId a = core.login("alice");
  std::vector<std::string> ids;
  for (int i = 0; i < 3; ++i)
    ids.push_back(core.createRoom(a, core.props));
  const json refused = core.call(a, json{{"op", "create_room"},
                                         {"name", "room"},
                                         {"owner", "admin"},
                                         {"maxUsers", 2},
                                         {"props", core.props},
                                         {"turnTime", 40}});
  EXPECT_EQ(refused.value("code", -1), room::kLimit);
  EXPECT_EQ(refused.value("reason", ""), "too many empty rooms");
  ASSERT_EQ(core.code(a, {{"op", "join_room"}, {"room", ids[0]}}), room::kSuccess);
  ids.push_back(core.createRoom(a, core.props));
  EXPECT_EQ(core.core.roomCount(), 4u) << "an entered room no longer counts";
  const ConnId b = core.login("bob");
  // Bob's entry separates ids[1] from the other rooms alice made: it has an occupant, so it must
  // survive her disconnect.
  ASSERT_EQ(core.code(b, {{"op", "join_room"}, {"room", ids[1]}}), room::kSuccess);
  core.code(a, {{"op", "disconnect"}});
  EXPECT_FALSE(core.core.room(ids[0])) << "left empty";
  EXPECT_TRUE(core.core.room(ids[1])) << "bob is in it";
  EXPECT_FALSE(core.core.room(ids[2])) << "never entered, gone with its maker";
  EXPECT_FALSE(core.core.room(ids[3]));
}

// The grace is 30 seconds: at 29000 ms the room is still there, and at 30000 ms the tick drops it.
// Alice stays logged in throughout, so it is the time and not her leaving that ends the room.
TEST(RoomCoreRooms, ARoomNobodyEnteredIsDroppedAfterTheGrace) {
  Core core;
  const ConnId a = core.login("alice");
  core.createRoom(a, core.props);
  core.advance(29000);
  EXPECT_EQ(core.core.roomCount(), 1u);
  core.advance(1000);
  EXPECT_EQ(core.core.roomCount(), 0u);
}

// Entering a room is not enough to hear it. The chat sent before bob subscribed is not delivered
// to him later either, which is why his last look shows only his own.
TEST(RoomCoreMatch, ChatReachesTheRoomsSubscribersTheSenderIncluded) {
  Core core;
  const ConnId a = core.login("alice");
  const ConnId b = core.login("bob");
  const std::string id = core.waitingRoom(a, core.props);
  core.joinByProps(b, core.props);
  core.notices(a);
  EXPECT_EQ(core.code(a, {{"op", "chat"}, {"text", "before"}}), room::kSuccess);
  EXPECT_EQ(core.notices(b), std::vector<std::string>{}) << "bob has not subscribed";
  core.code(b, {{"op", "subscribe"}, {"room", id}});
  EXPECT_EQ(core.code(b, {{"op", "chat"}, {"text", "hello"}}), room::kSuccess);
  // Alice's box was not read since her first chat, so both chats appear here, her own included.
  EXPECT_EQ(core.notices(a), (std::vector<std::string>{"chat alice", "chat bob"}));
  EXPECT_EQ(core.notices(b), std::vector<std::string>{"chat bob"});
}

// Limits count UTF-16 units, neither bytes nor characters. A Greek letter is two bytes in UTF-8
// but one unit, and an emoji is four bytes and two units, so 257 emoji are 257 * 2 = 514 units,
// over the limit of 512.
TEST(RoomCoreMatch, ChatsAndMovesAreLimitedInUtf16Units) {
  struct Case {
    const char* rule;
    const char* op;
    const char* field;
    std::string text;
    int code;
  };
  const Case cases[] = {
      {"chat of 512 Greek letters", "chat", "text", repeat("\xce\xb1", 512), room::kSuccess},
      {"chat of 513 Greek letters", "chat", "text", repeat("\xce\xb1", 513), room::kSizeError},
      {"chat of 256 emoji is 512 units", "chat", "text", repeat("\xf0\x9f\x98\x80", 256), room::kSuccess},
      {"chat of 257 emoji is 514 units", "chat", "text", repeat("\xf0\x9f\x98\x80", 257), room::kSizeError},
      {"move of 1024 units", "move", "data", repeat("x", 1023) + "\xe4\xb8\xad", room::kSuccess},
      {"move of 1025 units", "move", "data", repeat("x", 1024) + "\xe4\xb8\xad", room::kSizeError},
  };
  for (const auto& c : cases) {
    Core core;
    ConnId a, b;
    std::string id;
    core.match(a, b, id);
    // Alice is to move after match(), so a refused move can only be due to its length.
    EXPECT_EQ(core.code(a, {{"op", c.op}, {c.field, c.text}}), c.code) << c.rule;
    // A refused text must not reach the other player, so bob's box holds one notice or none.
    EXPECT_EQ(core.notices(b).size(), c.code == room::kSuccess ? 1u : 0u) << c.rule;
  }
}

// Each accepted move hands the turn to the other player, so alice is refused straight after her
// own move until bob has played. The mover gets the move notice too.
TEST(RoomCoreMatch, OnlyTheTurnHolderMovesAndTheMovePassesTheTurn) {
  Core core;
  ConnId a, b;
  std::string id;
  core.match(a, b, id);
  EXPECT_EQ(core.code(b, {{"op", "move"}, {"data", "{}"}}), room::kNotAllowed) << "bob is not to move";
  EXPECT_EQ(core.notices(a), std::vector<std::string>{});
  EXPECT_EQ(core.code(a, {{"op", "move"}, {"data", "{\"hit\":1}"}}), room::kSuccess);
  EXPECT_EQ(core.notices(a), std::vector<std::string>{"move alice [{\"hit\":1}]"});
  EXPECT_EQ(core.core.room(id)->turnHolder, "bob");
  EXPECT_EQ(core.code(a, {{"op", "move"}, {"data", "{}"}}), room::kNotAllowed) << "alice just moved";
  EXPECT_EQ(core.code(b, {{"op", "move"}, {"data", "{}"}}), room::kSuccess);
  EXPECT_EQ(core.core.room(id)->turnHolder, "alice");
  EXPECT_EQ(core.code(a, {{"op", "start_game"}}), room::kNotAllowed) << "already started";
}

// The policy picks who starts, whatever the caller of start_game: match() has alice send it in
// both rows. With the Joiner policy it is bob who is to move once match() returns.
TEST(RoomCoreMatch, TheFirstTurnFollowsThePolicy) {
  struct Case {
    room::FirstTurn policy;
    const char* first;
  };
  const Case cases[] = {{room::FirstTurn::Creator, "alice"}, {room::FirstTurn::Joiner, "bob"}};
  for (const auto& c : cases) {
    auto options = testOptions();
    options.firstTurn = c.policy;
    Core core(options);
    ConnId a, b;
    std::string id;
    core.match(a, b, id);
    EXPECT_EQ(core.core.room(id)->turnHolder, c.first);
  }
}

// A turn that runs out is played as a move with empty data in the name of the player who let it
// pass, and the turn goes on to the other. With 40 seconds that happens at 40000 ms and not at
// 39999.
TEST(RoomCoreMatch, AnUnplayedTurnGivesAnEmptyMoveAfterTheTurnTime) {
  Core core;
  ConnId a, b;
  std::string id;
  core.match(a, b, id, 40);
  core.advance(39999);
  EXPECT_EQ(core.notices(b), std::vector<std::string>{});
  core.advance(1);
  EXPECT_EQ(core.notices(b), std::vector<std::string>{"move alice []"});
  EXPECT_EQ(core.core.room(id)->turnHolder, "bob");
}

// Alice uses 30 of her 40 seconds, and the 9 seconds she is away do not count. After she recovers
// 10000 ms must still be left, so nothing happens at 9999 and the empty move comes one millisecond
// later.
TEST(RoomCoreMatch, TheTurnClockStandsStillWhileAPlayerIsPaused) {
  Core core;
  ConnId a, b;
  std::string id;
  core.match(a, b, id, 40);
  core.advance(30000);
  core.core.lost(a);
  // Must stay under the 10 seconds of recovery that login() asks for, or alice would have left the
  // room instead of being paused.
  core.advance(9000);
  a = core.recover("alice");
  core.notices(b);
  core.advance(9999);
  EXPECT_EQ(core.notices(b), std::vector<std::string>{});
  core.advance(1);
  EXPECT_EQ(core.notices(b), std::vector<std::string>{"move alice []"});
}

// Alice can go on playing and chatting while bob is paused; what he misses is kept for him and
// handed over in order when he recovers. His turn is kept as well, so his own move is accepted
// afterwards.
TEST(RoomCoreRecovery, ALostSessionPausesAndRecoversWithWhatItMissed) {
  Core core;
  ConnId a, b;
  std::string id;
  core.match(a, b, id);
  core.core.lost(b);
  EXPECT_EQ(core.notices(a), std::vector<std::string>{"user_paused bob"});
  EXPECT_EQ(core.code(a, {{"op", "move"}, {"data", "m1"}}), room::kSuccess);
  EXPECT_EQ(core.code(a, {{"op", "chat"}, {"text", "c1"}}), room::kSuccess);
  core.notices(a);
  // An attempt with the wrong token is refused and leaves the paused session as it was, since bob
  // recovers with his own token right after it.
  const ConnId wrong = core.core.open();
  EXPECT_EQ(core.code(wrong, {{"op", "recover"}, {"user", "bob"}, {"token", std::string(32, '0')}}),
            room::kConnectionError);
  b = core.recover("bob");
  EXPECT_EQ(core.notices(b), (std::vector<std::string>{"move alice [m1]", "chat alice"}));
  EXPECT_EQ(core.notices(a), std::vector<std::string>{"user_resumed bob"});
  EXPECT_EQ(core.code(b, {{"op", "move"}, {"data", "m2"}}), room::kSuccess);
}

// With an allowance of 10 seconds bob is still only paused at 9999 ms and has left at 10000. From
// then on his token is refused and the game is no longer started, but the room stays until alice
// goes too.
TEST(RoomCoreRecovery, PastTheAllowanceThePausedUserHasLeft) {
  Core core;
  ConnId a, b;
  std::string id;
  core.match(a, b, id);
  core.core.lost(b);
  core.notices(a);
  core.advance(9999);
  EXPECT_EQ(core.notices(a), std::vector<std::string>{});
  core.advance(1);
  EXPECT_EQ(core.notices(a), std::vector<std::string>{"user_left bob"});
  const ConnId late = core.core.open();
  EXPECT_EQ(core.code(late, {{"op", "recover"}, {"user", "bob"}, {"token", core.tokens["bob"]}}),
            room::kConnectionError);
  EXPECT_FALSE(core.core.room(id)->started);
  core.code(a, {{"op", "disconnect"}});
  EXPECT_EQ(core.core.roomCount(), 0u);
}

// A paused session holds at most 256 notices. With 256 chats bob gets them all back; the 257th
// ends his session during that very request, and his token no longer works.
TEST(RoomCoreRecovery, APausedUserWhoseQueueOverflowsLeavesAtOnce) {
  struct Case {
    const char* rule;
    int chats;
    bool recovers;
  };
  const Case cases[] = {
      {"a full queue is handed over whole", 256, true},
      {"one notice more ends the session", 257, false},
  };
  for (const auto& c : cases) {
    auto options = testOptions();
    // Alice sends up to 257 chats while the clock stands still, so no allowance refills in
    // between. With the usual burst her chats would be refused before the queue is full.
    options.requestBurst = 1000;
    Core core(options);
    ConnId a, b;
    std::string id;
    core.match(a, b, id);
    core.core.lost(b);
    core.notices(a);
    for (int i = 0; i < c.chats; ++i)
      ASSERT_EQ(core.code(a, {{"op", "chat"}, {"text", std::to_string(i)}}), room::kSuccess) << c.rule;
    const auto seen = core.notices(a);
    // After the overflow the last notice alice has is bob's leaving. Without it her own last chat
    // ends the list.
    EXPECT_EQ(seen.back(), c.recovers ? "chat alice" : "user_left bob") << c.rule << ": at once, before any tick";
    EXPECT_EQ(core.core.sessionCount(), c.recovers ? 2u : 1u) << c.rule;
    const ConnId back = core.core.open();
    const json answer = core.call(back, json{{"op", "recover"}, {"user", "bob"}, {"token", core.tokens["bob"]}});
    EXPECT_EQ(answer.value("code", -1), c.recovers ? room::kRestored : room::kConnectionError) << c.rule;
    if (!c.recovers)
      continue;
    // call() has already taken the recover answer out, so the box holds exactly the kept notices.
    // The chats were numbered from 0, so the text must equal the index.
    const auto& missed = core.out.frames[back];
    ASSERT_EQ(missed.size(), 256u) << c.rule;
    for (int i = 0; i < 256; ++i)
      EXPECT_EQ(missed[static_cast<std::size_t>(i)].value("text", ""), std::to_string(i)) << c.rule << " in order";
  }
}

// An allowance of 0 skips the pause: alice is told at once that bob left, with no user_paused
// before it and no tick needed.
TEST(RoomCoreRecovery, WithoutAnAllowanceALostUserLeavesAtOnce) {
  Core core;
  const ConnId a = core.login("alice");
  const ConnId b = core.login("bob", 0);
  const std::string id = core.waitingRoom(a, core.props);
  core.joinByProps(b, core.props);
  core.code(b, {{"op", "subscribe"}, {"room", id}});
  core.notices(a);
  core.core.lost(b);
  EXPECT_EQ(core.notices(a), std::vector<std::string>{"user_left bob"});
}

// Alice holds the turn both times, so the first refusal is due only to the name, which belongs to
// nobody in the room. A refused call leaves the turn where it was.
TEST(RoomCoreMatch, ANextTurnForSomeoneOutsideTheRoomChangesNothing) {
  Core core;
  ConnId a, b;
  std::string id;
  core.match(a, b, id);
  EXPECT_EQ(core.code(a, {{"op", "set_next_turn"}, {"user", "manualNextTurn"}}), room::kNotAllowed);
  EXPECT_EQ(core.core.room(id)->turnHolder, "alice");
  EXPECT_EQ(core.code(a, {{"op", "set_next_turn"}, {"user", "bob"}}), room::kSuccess);
  EXPECT_EQ(core.core.room(id)->turnHolder, "bob");
}

// One core takes all the frames in a row, and alice chats after each of them to show that a bad
// frame disturbs neither the service nor a running match.
TEST(RoomCoreHostile, MalformedFramesGetErrorAnswersAndTheServiceGoesOn) {
  struct Case {
    const char* rule;
    std::string frame;
    int code;
  };
  // The codes also show which check comes first. Mallory is in no room, so a chat whose text is a
  // number is refused for that and not for its type. The outer object counts as one level: seven
  // arrays inside it make eight and are read, eight make nine and are not. The long run of
  // brackets fails on size before its depth matters.
  const Case cases[] = {
      {"not JSON", "{\"op\":", room::kBadRequest},
      {"not an object", "[1,2,3]", room::kBadRequest},
      {"no operation", "{\"rid\":3}", room::kBadRequest},
      {"an unknown operation", "{\"op\":\"fly\",\"rid\":4}", room::kBadRequest},
      {"a request id that is not a number", "{\"op\":\"chat\",\"rid\":\"x\",\"text\":\"a\"}", room::kBadRequest},
      {"a chat from outside any room", "{\"op\":\"chat\",\"text\":5}", room::kNotAllowed},
      {"a room id that is not a number", "{\"op\":\"join_room\",\"room\":\"../1\"}", room::kNotFound},
      {"properties that are not an object", "{\"op\":\"join_props\",\"props\":[1]}", room::kBadRequest},
      {"a room of three seats",
       "{\"op\":\"create_room\",\"name\":\"r\",\"owner\":\"o\",\"maxUsers\":3,"
       "\"props\":{\"a\":1},\"turnTime\":40}",
       room::kBadRequest},
      {"a frame over the cap", "{\"op\":\"chat\",\"text\":\"" + std::string(9000, 'a') + "\"}", room::kSizeError},
      {"invalid UTF-8", "{\"op\":\"chat\",\"text\":\"\xff\xfe\"}", room::kBadRequest},
      {"nested eight deep, still read", "{\"op\":\"chat\",\"text\":\"a\",\"x\":[[[[[[[1]]]]]]]}", room::kNotAllowed},
      {"nested nine deep", "{\"op\":\"chat\",\"text\":\"a\",\"x\":[[[[[[[[1]]]]]]]]}", room::kBadRequest},
      {"64 KiB of brackets", "{\"op\":\"chat\",\"x\":" + std::string(32000, '[') + std::string(32000, ']') + "}",
       room::kSizeError},
  };
  Core core;
  ConnId a, b;
  std::string id;
  core.match(a, b, id);
  const ConnId rogue = core.login("mallory");
  for (const auto& c : cases) {
    const json answer = core.call(rogue, c.frame);
    EXPECT_EQ(answer.value("code", -1), c.code) << c.rule;
    EXPECT_EQ(core.code(a, {{"op", "chat"}, {"text", "still here"}}), room::kSuccess) << c.rule;
  }
  EXPECT_EQ(core.code(core.core.open(), {{"op", "chat"}, {"text", "anonymous"}}), room::kConnectionError);
}

// Two hundred requests are sent without moving the clock, so nothing refills and more than half
// must be refused. The allowance belongs to the connection, which is why alice can still move.
TEST(RoomCoreHostile, AFloodIsLimitedPerConnection) {
  Core core;
  ConnId a, b;
  std::string id;
  core.match(a, b, id);
  const ConnId rogue = core.login("mallory");
  int limited = 0;
  json refusal;
  for (int i = 0; i < 200; ++i) {
    const json answer = core.call(rogue, json{{"op", "fly"}, {"rid", i}});
    // The counter goes up only for refusals, because the right side is not evaluated otherwise.
    // The condition holds only while the counter was still 0, so the first refusal is the one
    // kept.
    if (answer.value("code", -1) == room::kLimit && !limited++)
      refusal = answer;
  }
  EXPECT_GT(limited, 100);
  EXPECT_EQ(refusal["re"], "fly") << "the refusal names its request";
  EXPECT_TRUE(refusal["rid"].is_number_integer());
  EXPECT_EQ(refusal.value("reason", ""), "too many requests");
  EXPECT_EQ(core.code(a, {{"op", "move"}, {"data", "m"}}), room::kSuccess) << "others are served";
  core.advance(1000);
  EXPECT_EQ(core.code(rogue, {{"op", "fly"}}), room::kBadRequest) << "the allowance refills";
}

// With a burst of 1 the order of the checks can be seen from the outside. The rows share one
// connection and must run in this order, since each depends on what the one before used up.
TEST(RoomCoreHostile, TheAllowanceAndTheSizeAreCheckedBeforeTheDepth) {
  auto options = testOptions();
  options.requestBurst = 1;
  Core core(options);
  const ConnId rogue = core.login("mallory");
  const std::string deep = std::string(100, '[') + std::string(100, ']');
  struct Case {
    const char* rule;
    std::string frame;
    int code;
    json re;
    json rid;
  };
  // The first frame uses up the single request and is refused for its depth. The second is just as
  // deep but now over the allowance, so that is the answer. A frame that is too deep gets an empty
  // "re" and a null "rid"; the shallow third one is named even though it is refused.
  const Case cases[] = {
      {"too deep", "{\"op\":\"chat\",\"rid\":1,\"x\":" + deep + "}", room::kBadRequest, "", nullptr},
      {"too many", "{\"op\":\"chat\",\"rid\":2,\"x\":" + deep + "}", room::kLimit, "", nullptr},
      {"too many, named", "{\"op\":\"chat\",\"rid\":3,\"x\":[[1]]}", room::kLimit, "chat", 3},
  };
  // The login used the only request of the burst, so a second must pass before the first row can
  // be judged on anything but the allowance.
  core.advance(1000);
  for (const auto& c : cases) {
    const json answer = core.call(rogue, c.frame);
    EXPECT_EQ(answer.value("code", -1), c.code) << c.rule;
    EXPECT_EQ(answer["re"], c.re) << c.rule;
    EXPECT_EQ(answer["rid"], c.rid) << c.rule;
  }
  core.advance(1000);
  // The brackets stand where a key should be, so this frame is too large, malformed and too deep
  // at once. Only the size is reported.
  const json large =
      core.call(rogue, "{\"op\":\"chat\",\"rid\":4,\"x\":\"" + std::string(9000, 'a') + "\"," + deep + "}");
  EXPECT_EQ(large.value("code", -1), room::kSizeError) << "too large comes before malformed and too deep";
}

// Two rooms are below the three empty ones a session may hold, so the third is refused by the cap
// on the whole service.
TEST(RoomCoreHostile, TheRoomCapRefusesNewRooms) {
  auto options = testOptions();
  options.maxRooms = 2;
  Core core(options);
  const ConnId a = core.login("alice");
  core.createRoom(a, core.props);
  core.createRoom(a, core.props);
  EXPECT_EQ(core.code(a, {{"op", "create_room"},
                          {"name", "room"},
                          {"owner", "admin"},
                          {"maxUsers", 2},
                          {"props", core.props},
                          {"turnTime", 40}}),
            room::kLimit);
}

// The limit per session keeps the total under the cap of 20. Five holders keep 5 * 3 = 15 rooms,
// and each later session adds at most 3, making 18, and takes them along when it leaves.
TEST(RoomCoreHostile, AFloodOfRoomCreationsLeavesRoomForHonestPlayers) {
  auto options = testOptions();
  options.maxRooms = 20;
  Core core(options);
  // Five sessions hold what empty rooms they may, and forty more make rooms until refused, then leave.
  int made = 0;
  // Stops at the first refusal, or after ten rooms if none comes. Only rooms really made are
  // counted, so each session should add 3 to the total.
  const auto flood = [&](ConnId c) {
    for (int i = 0; i < 10 && core.code(c, {{"op", "create_room"},
                                            {"name", "room"},
                                            {"owner", "admin"},
                                            {"maxUsers", 2},
                                            {"props", core.props},
                                            {"turnTime", 40}}) == room::kSuccess;
         ++i)
      ++made;
  };
  for (int s = 0; s < 5; ++s)
    flood(core.login("holder" + std::to_string(s)));
  for (int s = 0; s < 40; ++s) {
    const ConnId c = core.login("churner" + std::to_string(s));
    flood(c);
    core.code(c, {{"op", "disconnect"}});
  }
  // That is 15 + 120 = 135 rooms made in all, while only the holders' 15 remain. The match below
  // still gets its room, the sixteenth.
  EXPECT_EQ(made, 5 * 3 + 40 * 3);
  EXPECT_EQ(core.core.roomCount(), 15u);
  ConnId a, b;
  std::string id;
  core.match(a, b, id);
  EXPECT_EQ(core.code(a, {{"op", "move"}, {"data", "m"}}), room::kSuccess);
}

// The first session is closed before the same request is sent again, so the name is free and the
// refusal can only be about the proof. One second later the time stamp differs, and so the proof
// does too.
TEST(RoomCoreSessions, AProofOpensOneSessionOnly) {
  Core core;
  const json request = core.connectRequest("alice");
  const ConnId first = core.core.open();
  ASSERT_EQ(core.code(first, request), room::kSuccess);
  core.code(first, {{"op", "disconnect"}});
  const json replay = core.call(core.core.open(), request);
  EXPECT_EQ(replay.value("code", -1), room::kAuthError);
  EXPECT_EQ(replay.value("reason", ""), "proof used before");
  core.advance(1000);
  EXPECT_EQ(core.code(core.core.open(), core.connectRequest("alice")), room::kSuccess) << "a fresh proof connects";
}

// After ten failed proofs the address is held back before the next proof is looked at, so a good
// one is refused as well. The limit follows the address and not the user name, since alice gets in
// from elsewhere.
TEST(RoomCoreSessions, FailedProofsFromOneAddressAreSlowed) {
  Core core;
  const auto attempt = [&](const std::string& peer, bool valid) {
    json request = core.connectRequest("alice");
    if (!valid)
      request["proof"] = std::string(64, '0');
    return core.code(core.core.open(peer), request);
  };
  for (int i = 0; i < 10; ++i)
    ASSERT_EQ(attempt("192.0.2.7", false), room::kAuthError) << "attempt " << i;
  EXPECT_EQ(attempt("192.0.2.7", false), room::kLimit);
  EXPECT_EQ(attempt("192.0.2.7", true), room::kLimit) << "not even a good proof is looked at";
  // The clock has not moved, so this is the same proof that was just turned away at the limit. It
  // still works, which shows that a refusal at the limit does not use it up.
  EXPECT_EQ(attempt("192.0.2.8", true), room::kSuccess) << "another address is not held back";
  // Frees the name for the last attempt. The two seconds that follow refill the allowance and also
  // give that attempt a new time stamp, hence a proof that has not been used.
  core.code(*core.core.connectionOf("alice"), {{"op", "disconnect"}});
  core.advance(2000);
  EXPECT_EQ(attempt("192.0.2.7", true), room::kSuccess) << "the allowance comes back";
}

// A missing allowance counts as 0, and anything above 60 seconds is cut to 60. A negative, real or
// text value refuses the whole connect.
TEST(RoomCoreSessions, TheRecoveryAllowanceIsCheckedAndCapped) {
  struct Case {
    const char* rule;
    json recovery;
    int code;
    std::int64_t toldAfterMs;
  };
  const Case cases[] = {
      {"no allowance", nullptr, room::kSuccess, 0},
      {"0 s", 0, room::kSuccess, 0},
      {"60 s", 60, room::kSuccess, 60000},
      {"3600 s is cut to 60 s", 3600, room::kSuccess, 60000},
      {"a negative allowance", -1, room::kBadRequest, 0},
      {"an allowance in a text", "10", room::kBadRequest, 0},
      {"a real allowance", 10.5, room::kBadRequest, 0},
  };
  for (const auto& c : cases) {
    Core core;
    const ConnId a = core.login("alice");
    const std::string id = core.waitingRoom(a, core.props);
    json request = core.connectRequest("bob");
    // A null in the table means the field is left out of the request, not sent as null.
    if (c.recovery.is_null())
      request.erase("recovery");
    else
      request["recovery"] = c.recovery;
    const ConnId b = core.core.open();
    ASSERT_EQ(core.code(b, request), c.code) << c.rule;
    if (c.code != room::kSuccess)
      continue;
    ASSERT_EQ(core.joinByProps(b, core.props), room::kSuccess);
    core.notices(a);
    core.core.lost(b);
    // With an allowance alice first hears of the pause, then nothing until the last millisecond,
    // for example 59999 and then 1 for 60 seconds. With 0 the only notice is that bob left, right
    // after the loss.
    if (c.toldAfterMs > 0) {
      EXPECT_EQ(core.notices(a), std::vector<std::string>{"user_paused bob"}) << c.rule;
      core.advance(c.toldAfterMs - 1);
      EXPECT_EQ(core.notices(a), std::vector<std::string>{}) << c.rule;
      core.advance(1);
    }
    EXPECT_EQ(core.notices(a), std::vector<std::string>{"user_left bob"}) << c.rule;
  }
}

// A connection has 10 seconds to open a session. Only the idle one is closed at 10000 ms; alice's
// was opened in the same moment but has a session.
TEST(RoomCoreSessions, AConnectionWithoutASessionIsClosedAtTheLoginDeadline) {
  Core core;
  const ConnId idle = core.core.open();
  const ConnId player = core.login("alice");
  core.advance(9999);
  EXPECT_TRUE(core.out.closed.empty());
  core.advance(1);
  EXPECT_EQ(core.out.closed, std::vector<ConnId>{idle});
  // Not allowed means she has a session but is in no room; a connection without a session would
  // get a connection error instead.
  EXPECT_EQ(core.code(player, {{"op", "chat"}, {"text", "hi"}}), room::kNotAllowed) << "alice is still connected";
}

// Shows two separate things, each on its own core: a disconnect without a session is refused but
// leaves the connection usable, and a recover may take over a session that was not reported lost.
TEST(RoomCoreSessions, DisconnectAndRecoverAnswerAsDocumented) {
  Core core;
  const ConnId fresh = core.core.open();
  EXPECT_EQ(core.code(fresh, {{"op", "disconnect"}}), room::kConnectionError) << "disconnect before connect";
  EXPECT_TRUE(core.out.closed.empty());
  EXPECT_EQ(core.call(fresh, core.connectRequest("alice")).value("code", -1), room::kSuccess) << "still usable";

  // The client may see its socket drop before the service does: recover takes over a live session.
  ConnId a, b;
  std::string id;
  Core match;
  match.match(a, b, id);
  const ConnId again = match.recover("bob");
  // The session moves to the new connection and the old one is closed by the service. Alice sees
  // neither a pause nor a return, and later notices for bob go to the new connection.
  EXPECT_EQ(match.out.closed, std::vector<ConnId>{b});
  EXPECT_EQ(match.notices(a), std::vector<std::string>{}) << "alice never saw bob pause";
  EXPECT_EQ(match.code(a, {{"op", "move"}, {"data", "m"}}), room::kSuccess);
  EXPECT_EQ(match.notices(again), std::vector<std::string>{"move alice [m]"});
}

// Checks each limit on both sides, with one change per row to a request that would be accepted. A
// refused request must also leave no room behind.
TEST(RoomCoreRooms, CreateRoomLimits) {
  struct Case {
    const char* rule;
    std::function<void(json&)> change;
    int code;
  };
  // One UTF-16 unit but two bytes in UTF-8: 32 of them are 64 bytes and still pass as a name, so
  // the lengths here are counted in units too.
  const std::string alpha = "\xce\xb1";
  json eight = json::object();
  for (int i = 0; i < 8; ++i)
    eight["k" + std::to_string(i)] = i;
  json nine = eight;
  nine["k8"] = 8;
  const Case cases[] = {
      {"the game's own room", [](json&) {}, room::kSuccess},
      {"a name of 32 units", [](json& r) { r["name"] = std::string(32, 'n'); }, room::kSuccess},
      {"a name of 33 units", [](json& r) { r["name"] = std::string(33, 'n'); }, room::kBadRequest},
      {"a name of 32 Greek letters", [&](json& r) { r["name"] = repeat(alpha, 32); }, room::kSuccess},
      {"a name of 33 Greek letters", [&](json& r) { r["name"] = repeat(alpha, 33); }, room::kBadRequest},
      {"an owner of 32 units", [](json& r) { r["owner"] = std::string(32, 'o'); }, room::kSuccess},
      {"an owner of 33 units", [](json& r) { r["owner"] = std::string(33, 'o'); }, room::kBadRequest},
      {"an owner of 33 Greek letters", [&](json& r) { r["owner"] = repeat(alpha, 33); }, room::kBadRequest},
      {"8 properties", [&](json& r) { r["props"] = eight; }, room::kSuccess},
      {"9 properties", [&](json& r) { r["props"] = nine; }, room::kBadRequest},
      {"no properties", [](json& r) { r["props"] = json::object(); }, room::kBadRequest},
      {"a property text of 64 units", [](json& r) { r["props"]["id"] = std::string(64, 'p'); }, room::kSuccess},
      {"a property text of 65 units", [](json& r) { r["props"]["id"] = std::string(65, 'p'); }, room::kBadRequest},
      {"a property key of 32 units", [](json& r) { r["props"][std::string(32, 'k')] = 1; }, room::kSuccess},
      {"a property key of 33 units", [](json& r) { r["props"][std::string(33, 'k')] = 1; }, room::kBadRequest},
      {"a property that is an object", [](json& r) { r["props"]["x"] = json::object(); }, room::kBadRequest},
      {"a turn time of 0", [](json& r) { r["turnTime"] = 0; }, room::kBadRequest},
      {"a turn time of 1", [](json& r) { r["turnTime"] = 1; }, room::kSuccess},
      {"a turn time of 600", [](json& r) { r["turnTime"] = 600; }, room::kSuccess},
      {"a turn time of 601", [](json& r) { r["turnTime"] = 601; }, room::kBadRequest},
      {"a turn time that is not an integer", [](json& r) { r["turnTime"] = 40.5; }, room::kBadRequest},
      {"one seat", [](json& r) { r["maxUsers"] = 1; }, room::kBadRequest},
  };
  for (const auto& c : cases) {
    Core core;
    const ConnId a = core.login("alice");
    json request = {{"op", "create_room"}, {"name", "room"},      {"owner", "admin"},
                    {"maxUsers", 2},       {"props", core.props}, {"turnTime", 40}};
    // The change works on a fresh copy of the good request. Rows that add a property start from
    // the two already there, so they stay well below the limit of eight.
    c.change(request);
    EXPECT_EQ(core.code(a, request), c.code) << c.rule;
    EXPECT_EQ(core.core.roomCount(), c.code == room::kSuccess ? 1u : 0u) << c.rule;
  }
}

// Ids are 32 hexadecimal digits and not a running number, so small numbers find nothing. Whoever
// knows an id may enter, even though alice has not entered that room herself.
TEST(RoomCoreRooms, RoomIdsCannotBeGuessed) {
  Core core;
  const ConnId a = core.login("alice");
  const ConnId b = core.login("bob");
  const std::string first = core.createRoom(a, {{"id", "room12"}, {"version", "201"}});
  const std::string second = core.createRoom(a, {{"id", "room34"}, {"version", "201"}});
  for (const auto& id : {first, second}) {
    EXPECT_EQ(id.size(), 32u) << id;
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
  }
  EXPECT_NE(first, second);
  for (const char* guess : {"1", "2", "0"})
    EXPECT_EQ(core.code(b, {{"op", "join_room"}, {"room", guess}}), room::kNotFound) << guess;
  EXPECT_EQ(core.code(b, {{"op", "join_room"}, {"room", second}}), room::kSuccess) << "the id told is enough";
}

// A field that is missing or of the wrong type is a bad request. The senders are set up so that no
// earlier refusal can hide this: alice is in a started match and to move.
TEST(RoomCoreHostile, WrongFieldTypesAreBadRequests) {
  struct Case {
    const char* rule;
    json request;
  };
  const Case cases[] = {
      {"join_room with a number", {{"op", "join_room"}, {"room", 1}}},
      {"join_room without a room", {{"op", "join_room"}}},
      {"subscribe with a list", {{"op", "subscribe"}, {"room", json::array()}}},
      {"unsubscribe with a number", {{"op", "unsubscribe"}, {"room", 1}}},
      {"leave with a number", {{"op", "leave"}, {"room", 1}}},
      {"delete with a number", {{"op", "delete"}, {"room", 1}}},
      {"recover with a numeric token", {{"op", "recover"}, {"user", "bob"}, {"token", 5}}},
      {"recover without a user", {{"op", "recover"}, {"token", std::string(32, '0')}}},
      {"set_next_turn with a number", {{"op", "set_next_turn"}, {"user", 1}}},
      {"a move of a number", {{"op", "move"}, {"data", 1}}},
  };
  for (const auto& c : cases) {
    Core core;
    ConnId a, b;
    std::string id;
    core.match(a, b, id);
    // Recovering is for a connection that has no session yet, so those rows need a newly opened
    // one. The others are sent by alice.
    EXPECT_EQ(core.code(c.request.value("op", "") == "recover" ? core.core.open() : a, c.request), room::kBadRequest)
        << c.rule;
  }
  struct ConnectCase {
    const char* rule;
    const char* field;
    json value;
  };
  // The rest of the request stays valid, and the answer is a bad request instead of a failed
  // login: types are looked at before the proof.
  const ConnectCase connects[] = {
      {"a numeric key", "key", 1}, {"a numeric proof", "proof", 1}, {"a time stamp in a text", "ts", "1700000000"}};
  for (const auto& c : connects) {
    Core core;
    json request = core.connectRequest("alice");
    request[c.field] = c.value;
    EXPECT_EQ(core.code(core.core.open(), request), room::kBadRequest) << c.rule;
  }
}

// A client must be able to tell which request failed and why. Even a frame refused for its size is
// answered with its operation and request id.
TEST(RoomCoreHostile, RefusalsNameTheirRequestAndGiveAReason) {
  Core core;
  const ConnId a = core.login("alice");
  const ConnId rogue = core.login("mallory");
  const std::string id = core.waitingRoom(a, core.props);
  const json large = core.call(rogue, json{{"op", "chat"}, {"rid", 77}, {"text", std::string(9000, 'a')}});
  EXPECT_EQ(large.value("code", -1), room::kSizeError);
  EXPECT_EQ(large["re"], "chat");
  EXPECT_EQ(large["rid"], 77);

  // Each row names its sender, because the reason depends on who asks: alice is in the waiting
  // room, mallory is logged in but in no room.
  struct Case {
    const char* rule;
    ConnId conn;
    json request;
    int code;
    const char* reason;
  };
  // The same code can come with different reasons: not found stands for a room that does not
  // exist, for one the sender is not in, and for a search without a match. Mallory's delete fails
  // because alice is still inside.
  const Case cases[] = {
      {"an unknown room", a, {{"op", "subscribe"}, {"room", std::string(32, 'f')}}, room::kNotFound, "no such room"},
      {"a room one is not in", rogue, {{"op", "subscribe"}, {"room", id}}, room::kNotFound, "not an occupant"},
      {"no waiting room",
       rogue,
       {{"op", "join_props"}, {"props", {{"lvlRange", 1}, {"version", "201"}}}},
       room::kNotFound,
       "no room waits with these properties"},
      {"a room in use", rogue, {{"op", "delete"}, {"room", id}}, room::kNotAllowed, "room in use"},
      {"a move before the start", a, {{"op", "move"}, {"data", "{}"}}, room::kNotAllowed, "game not started"},
      {"too deep",
       a,
       {{"op", "chat"}, {"x", json::parse("[[[[[[[[[]]]]]]]]]")}},
       room::kBadRequest,
       "nested too deeply"},
  };
  for (const auto& c : cases) {
    const json answer = core.call(c.conn, c.request);
    EXPECT_EQ(answer.value("code", -1), c.code) << c.rule;
    EXPECT_EQ(answer.value("reason", ""), c.reason) << c.rule;
  }
}

// Either player may stop the game, not just the one to move: bob does it on alice's turn. Both get
// the notice, the one who stopped it included.
TEST(RoomCoreMatch, StoppingTheGameTellsTheRoomAndStopsItsClock) {
  Core core;
  ConnId a, b;
  std::string id;
  core.match(a, b, id);
  EXPECT_EQ(core.code(b, {{"op", "stop_game"}}), room::kSuccess);
  EXPECT_EQ(core.notices(a), std::vector<std::string>{"game_stopped bob"});
  EXPECT_EQ(core.notices(b), std::vector<std::string>{"game_stopped bob"});
  // A full turn of 40 seconds, after which a running game would have given an empty move for
  // alice.
  core.advance(40000);
  EXPECT_EQ(core.notices(a), std::vector<std::string>{}) << "no empty move once stopped";
  EXPECT_FALSE(core.core.room(id)->started);
}

// Alice fills the only place, so bob is refused although his proof is good. The refusal still
// names the operation and the request id 1 that connectRequest() sets.
TEST(RoomCoreHostile, TheSessionCapRefusesNewSessions) {
  auto options = testOptions();
  options.maxSessions = 1;
  Core core(options);
  core.login("alice");
  const json answer = core.call(core.core.open(), core.connectRequest("bob"));
  EXPECT_EQ(answer.value("code", -1), room::kLimit);
  EXPECT_EQ(answer["re"], "connect");
  EXPECT_EQ(answer["rid"], 1);
}

} // namespace

/*
 * Keeps the sessions, rooms and turns of a two-player service and decides the answer to each
 * frame. receive() passes a frame through handle(), which checks it and picks a handler from kOps;
 * the handler answers with reply() and tells the room's subscribers through notify(), both ending
 * at the outlet. conns_ and users_ point at each other by id and name, rooms_ is keyed by a
 * running number, and roomIds_ maps the ids clients see to it. Time acts only in tick(), which
 * must be called regularly for deadlines, turns and clean-up. Sessions whose notice queue
 * overflows are ended after the work at hand, never in the middle of it.
 */
#include "server/core/RoomCore.h"

#include "server/core/FrameScan.h"
#include "server/proto/Auth.h"
#include "server/proto/Protocol.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace room {

using nlohmann::json;

namespace {

// kPropsMax counts entries, kNameMax and kPropTextMax are compared with utf16Length, and
// kTurnTimeMax is in seconds.
constexpr std::size_t kPropsMax = 8;
constexpr std::size_t kNameMax = 32;
constexpr std::size_t kPropTextMax = 64;
constexpr std::int64_t kTurnTimeMax = 600;

// The pointer leads into j and is good only while j lives. Null means absent or not a text;
// callers that must tell the two apart ask mistyped() as well.
const std::string* text(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

std::optional<std::int64_t> integer(const json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer())
    return std::nullopt;
  return it->get<std::int64_t>();
}

// A field that is there but of another JSON type than the one asked for.
bool mistyped(const json& j, const char* key, bool (json::*is)() const noexcept) {
  auto it = j.find(key);
  return it != j.end() && !((*it).*is)();
}

bool validUserName(const std::string& name) {
  return !name.empty() && name.size() <= kUserNameMax &&
         std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

// A missing text fails, an empty one passes.
bool validShortText(const std::string* s) {
  return s && utf16Length(*s) <= kNameMax;
}

// Room properties as matched: a few short texts and numbers. The dump of an object is sorted by key and keeps
// 9 and "9" and 9.0 apart, so equal dumps mean exactly equal properties.
std::optional<std::string> propsKey(const json& body) {
  auto it = body.find("props");
  // An empty object is refused like a missing one. Booleans, nulls and nested values are refused
  // further down, so the key holds nothing but flat texts and numbers.
  if (it == body.end() || !it->is_object() || it->empty() || it->size() > kPropsMax)
    return std::nullopt;
  for (const auto& [key, value] : it->items()) {
    if (key.empty() || utf16Length(key) > kNameMax)
      return std::nullopt;
    const bool ok =
        value.is_number() || (value.is_string() && utf16Length(value.get_ref<const std::string&>()) <= kPropTextMax);
    if (!ok)
      return std::nullopt;
  }
  return it->dump(-1, ' ', false, json::error_handler_t::replace);
}

template <typename T> void erase(std::vector<T>& v, const T& value) {
  std::erase(v, value);
}

template <typename T> bool contains(const std::vector<T>& v, const T& value) {
  return std::find(v.begin(), v.end(), value) != v.end();
}

// Builds the same four fields as a refusal sent by reply(), for callers that have no Request. The
// replace handler matters here: by default dump() throws on text that is not valid UTF-8.
std::string answer(const std::string& op, const json& rid, int code, std::string_view reason) {
  const json a = {{"re", op}, {"rid", rid}, {"code", code}, {"reason", reason}};
  return a.dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace

const std::pair<std::string_view, RoomCore::Handler> RoomCore::kOps[] = {
    {"connect", &RoomCore::onConnect},
    {"recover", &RoomCore::onRecover},
    {"disconnect", &RoomCore::onDisconnect},
    {"join_props", &RoomCore::onJoinProps},
    {"find_props", &RoomCore::onFindProps},
    {"create_room", &RoomCore::onCreateRoom},
    {"join_room", &RoomCore::onJoinRoom},
    {"subscribe", &RoomCore::onSubscribe},
    {"unsubscribe", &RoomCore::onUnsubscribe},
    {"leave", &RoomCore::onLeave},
    {"delete", &RoomCore::onDelete},
    {"chat", &RoomCore::onChat},
    {"move", &RoomCore::onMove},
    {"start_game", &RoomCore::onStartGame},
    {"stop_game", &RoomCore::onStopGame},
    {"set_next_turn", &RoomCore::onSetNextTurn},
};

RoomCore::RoomCore(CoreOptions options, Clock& clock, Outlet& outlet, Log log)
    : options_(std::move(options)), clock_(clock), outlet_(outlet), log_(std::move(log)), turnRandom_(options_.seed) {}

// A connection starts without a user and with a full request allowance. Every deadline is the
// steady time plus the same constant, so loginDue_ stays sorted and tick() need only look at its
// front.
ConnId RoomCore::open(std::string peer) {
  const ConnId id = nextConn_++;
  const std::int64_t now = clock_.steadyMs();
  conns_[id] = Conn{{}, std::move(peer), {options_.requestBurst, now}};
  loginDue_.emplace_back(now + options_.loginDeadlineMs, id);
  return id;
}

// Answers a frame without a connection and without touching any session or allowance, still
// echoing the operation and request id when the scan found them.
std::string RoomCore::refusal(std::string_view frame, int code, std::string_view reason) {
  const FrameScan scan(frame);
  return answer(scan.echoed(), scan.rid(), code, reason);
}

// Handlers hold pointers into users_ and rooms_, which ending a session may erase; overflowed
// sessions are therefore ended only after handle() has returned.
void RoomCore::receive(ConnId id, std::string_view frame) {
  handle(id, frame);
  endOverflowed();
}

void RoomCore::handle(ConnId id, std::string_view frame) {
  auto it = conns_.find(id);
  if (it == conns_.end())
    return;
  // The allowance, the size and the depth are checked before the frame is parsed: a refusal costs one pass over
  // its bytes that builds nothing, and still names the request it refuses.
  const FrameScan scan(frame);
  // This comes ahead of the other checks so that oversized and malformed frames draw on the
  // allowance too.
  if (!take(it->second.requests, options_.requestsPerSecond, options_.requestBurst))
    return replyRaw(id, scan.echoed(), scan.rid(), kLimit, "too many requests");
  if (frame.size() > options_.frameCap)
    return replyRaw(id, scan.echoed(), scan.rid(), kSizeError, "frame too large");
  if (scan.shape() == FrameScan::Shape::TooDeep)
    return replyRaw(id, "", nullptr, kBadRequest, "nested too deeply");
  if (scan.shape() != FrameScan::Shape::Object)
    return replyRaw(id, "", nullptr, kBadRequest, "malformed frame");
  if (!scan.ridValid())
    return replyRaw(id, scan.echoed(), nullptr, kBadRequest, "rid must be an integer");
  if (!scan.hasOp())
    return replyRaw(id, "", scan.rid(), kBadRequest, "missing op");
  // With exceptions off a failed parse gives a discarded value, in which text() finds nothing.
  const json body = json::parse(frame, nullptr, false);
  const std::string* op = text(body, "op");
  // The scan accepts what the parser does; should they ever differ, the frame is refused, not the service ended.
  if (!op)
    return replyRaw(id, "", nullptr, kBadRequest, "malformed frame");
  for (const auto& [name, handler] : kOps) {
    if (name == *op) {
      (this->*handler)(Request{id, *op, scan.rid(), body});
      return;
    }
  }
  replyRaw(id, scan.echoed(), scan.rid(), kBadRequest, "unknown op");
}

void RoomCore::lost(ConnId id) {
  auto it = conns_.find(id);
  if (it == conns_.end())
    return;
  // Copied, because the connection that owns the name is erased on the next line.
  const std::string name = it->second.user;
  conns_.erase(it);
  if (name.empty())
    return;
  // A connection with a user name has an entry in users_ under that name; at() relies on it.
  // Whoever ends a session must also remove or clear its connection.
  User& user = users_.at(name);
  user.conn = 0;
  // An allowance of 0, which is what a client gets when it asks for no recovery, ends the session
  // at once; otherwise it waits for onRecover() or for its expiry in tick().
  if (user.allowanceMs > 0)
    pause(user);
  else
    endSession(name, "lost");
  endOverflowed();
}

void RoomCore::tick() {
  const std::int64_t now = clock_.steadyMs();
  while (!loginDue_.empty() && loginDue_.front().first <= now) {
    const ConnId id = loginDue_.front().second;
    loginDue_.pop_front();
    // Connections that logged in or went away in time are still listed here; they are just taken
    // off the list.
    if (auto it = conns_.find(id); it != conns_.end() && it->second.user.empty()) {
      conns_.erase(it);
      outlet_.close(id);
    }
  }
  // Names are collected first because endSession() erases from users_, which must not happen under
  // this loop. Sorting makes the order of the endings independent of the container's.
  std::vector<std::string> expired;
  for (const auto& [name, user] : users_)
    if (user.paused && user.expiresMs <= now)
      expired.push_back(name);
  std::sort(expired.begin(), expired.end());
  for (const auto& name : expired)
    endSession(name, "expired");

  for (auto& [id, room] : rooms_) {
    // A suspended room is passed over because its turnDueMs is out of date; the time left is then
    // in turnLeftMs.
    if (!room.started || room.suspended || room.turnDueMs > now || room.occupants.size() != 2)
      continue;
    // Nobody moved in time: an empty move passes the turn, so a side that cannot move never stalls the match.
    const std::string timedOut = room.holder;
    const std::string next = room.occupants[0] == timedOut ? room.occupants[1] : room.occupants[0];
    // The new turn counts from now, not from the missed deadline, so a tick that comes several
    // turn times late passes the turn just once.
    startTurn(room, next);
    notify(room, {{"ev", "move"}, {"sender", timedOut}, {"moveData", ""}, {"nextTurn", next}, {"room", room.id}});
  }

  std::erase_if(rooms_, [&](const auto& entry) {
    // A room that was entered is erased when its last occupant leaves, so an empty one here was
    // never entered and its age since creation is the right measure.
    const bool drop = entry.second.occupants.empty() && now - entry.second.createdMs >= options_.emptyRoomGraceMs;
    if (drop)
      roomIds_.erase(entry.second.id);
    return drop;
  });

  // Now and then forget proofs whose stamps are out of the window and addresses whose allowance is whole again.
  if (now - prunedMs_ >= 1000) {
    prunedMs_ = now;
    const std::int64_t unixNow = clock_.unixSeconds();
    // The stored value is the last second at which the stamp is accepted. With a window of 60, a
    // proof stamped 1000 is kept through 1060; at 1061 the stamp check in onConnect() refuses it
    // anyway, so it can be forgotten.
    std::erase_if(usedProofs_, [&](const auto& entry) { return entry.second < unixNow; });
    // The time an empty bucket needs to fill: with 10000 ms a token and a burst of 5 that is 50000
    // ms. After that long without use the entry is the same as a new one.
    const double refillMs = options_.failedProofRefillMs * options_.failedProofBurst;
    std::erase_if(failedProofs_, [&](const auto& entry) { return now - entry.second.refilledMs >= refillMs; });
  }
  endOverflowed();
}

// Gives a copy, so the caller holds nothing that a later request could invalidate.
std::optional<RoomCore::RoomView> RoomCore::room(const std::string& id) const {
  auto it = roomIds_.find(id);
  if (it == roomIds_.end())
    return std::nullopt;
  const Room& r = rooms_.at(it->second);
  return RoomView{id, r.occupants, r.subscribers, r.started, r.holder};
}

// A paused session counts as having no connection.
std::optional<ConnId> RoomCore::connectionOf(const std::string& name) const {
  auto it = users_.find(name);
  if (it == users_.end() || it->second.paused)
    return std::nullopt;
  return it->second.conn;
}

// ---- sessions

void RoomCore::onConnect(const Request& r) {
  if (!conns_.at(r.conn).user.empty())
    return reply(r, kBadRequest, {{"reason", "already connected"}});
  const std::string* user = text(r.body, "user");
  const std::string* key = text(r.body, "key");
  const std::string* proof = text(r.body, "proof");
  const auto ts = integer(r.body, "ts");
  if (!user || !validUserName(*user))
    return reply(r, kBadRequest, {{"reason", "bad user name"}});
  // Only a wrong type is a bad request. A missing key, proof or stamp gets past this check and
  // ends as a failed authentication below.
  if (mistyped(r.body, "key", &json::is_string) || mistyped(r.body, "proof", &json::is_string) ||
      mistyped(r.body, "ts", &json::is_number_integer))
    return reply(r, kBadRequest, {{"reason", "key and proof must be texts, ts an integer"}});
  const auto recovery = integer(r.body, "recovery");
  if (mistyped(r.body, "recovery", &json::is_number_integer) || recovery.value_or(0) < 0)
    return reply(r, kBadRequest, {{"reason", "recovery must be an integer of 0 or more"}});
  // Guessing at proofs is slowed per address; the allowance is checked before the proof is even looked at.
  Conn& conn = conns_.at(r.conn);
  // Tokens per second: one token every 10000 ms makes 0.1.
  const double proofRate = 1000.0 / static_cast<double>(options_.failedProofRefillMs);
  auto failed = failedProofs_.find(conn.peer);
  // A cost of 0 asks whether a token is left without spending it, so good logins do not use up the
  // allowance; failures pay further down.
  if (failed != failedProofs_.end() && !take(failed->second, proofRate, options_.failedProofBurst, 0)) {
    log("connect refused: too many failed proofs");
    return reply(r, kLimit, {{"reason", "too many failed logins, wait"}});
  }
  // The null tests must stay in front, as the later terms dereference all three. The stamp may lie
  // up to the window on either side of the service's time, and the proof is computed over this
  // user name and stamp, so it fits no other.
  const bool proven = key && proof && ts && sameSecret(*key, options_.appKey) &&
                      std::llabs(*ts - clock_.unixSeconds()) <= options_.proofWindowSeconds &&
                      sameSecret(*proof, connectProof(options_.secret, options_.appKey, *user, *ts));
  // A live name is refused first, so its own proof sent again meets the same answer as anyone else's.
  if (proven && users_.count(*user))
    return reply(r, kBadRequest, {{"reason", "user name in use"}});
  const bool replayed = proven && usedProofs_.count(*proof);
  if (!proven || replayed) {
    // The bucket is made at the first failure, so addresses that never fail take up no memory.
    if (failed == failedProofs_.end())
      failed = failedProofs_.emplace(conn.peer, Bucket{options_.failedProofBurst, clock_.steadyMs()}).first;
    take(failed->second, proofRate, options_.failedProofBurst);
    log(replayed ? "connect refused: proof used before" : "connect refused: authentication");
    return reply(r, kAuthError, {{"reason", replayed ? "proof used before" : "authentication failed"}});
  }
  // This stands before the proof is recorded: a client turned away from a full service can send
  // the same proof again while its stamp is still good.
  if (users_.size() >= options_.maxSessions)
    return reply(r, kLimit, {{"reason", "service full"}});
  usedProofs_.emplace(*proof, *ts + options_.proofWindowSeconds);
  User& u = users_[*user];
  u.name = *user;
  u.conn = r.conn;
  // The client asks in seconds and the option caps it: 60 asked with a maximum of 30 gives 30000
  // ms.
  u.allowanceMs = std::min<std::int64_t>(recovery.value_or(0), options_.maxRecoverySeconds) * 1000;
  u.token = randomHex(4);
  conn.user = *user;
  log("user " + *user + " connected");
  reply(r, kSuccess, {{"token", u.token}});
}

void RoomCore::onRecover(const Request& r) {
  const std::string* name = text(r.body, "user");
  const std::string* token = text(r.body, "token");
  if (!name || !token)
    return reply(r, kBadRequest, {{"reason", "user and token must be texts"}});
  auto it = users_.find(*name);
  // A logged-in connection, an unknown name and a wrong token all get the same answer, so the
  // answer does not tell which names have a session.
  if (!conns_.at(r.conn).user.empty() || it == users_.end() || !sameSecret(*token, it->second.token)) {
    log("recover refused");
    return reply(r, kConnectionError, {{"reason", "no session to recover"}});
  }
  User& user = it->second;
  const bool wasPaused = user.paused;
  if (!wasPaused) {
    // The client saw its socket drop before we did: the new socket takes over at once.
    conns_.erase(user.conn);
    // The old connection has already left conns_, so a later lost() for it finds nothing and
    // cannot pause the session that has moved on.
    outlet_.close(user.conn);
  }
  user.conn = r.conn;
  user.paused = false;
  conns_.at(r.conn).user = user.name;
  log("user " + user.name + " recovered");
  // The answer goes out first, then the notices missed while paused in the order they arose, and
  // only then is the room told, so the client sees its restoration before any older events.
  reply(r, kRestored);
  auto queued = std::move(user.queued);
  user.queued.clear();
  for (const auto& frame : queued)
    outlet_.send(user.conn, frame);
  // A session taken over while live was never announced as paused and its turn clock never
  // stopped, so there is nothing to undo.
  if (!wasPaused)
    return;
  if (auto room = rooms_.find(user.room); room != rooms_.end()) {
    notify(room->second, {{"ev", "user_resumed"}, {"room", room->second.id}, {"user", user.name}, {"lobby", false}},
           user.name);
    updateTurnClock(room->second);
  }
}

void RoomCore::onDisconnect(const Request& r) {
  if (!sessionOf(r))
    return;
  // The name is copied because r.conn is erased before the method ends.
  const std::string name = conns_.at(r.conn).user;
  reply(r, kSuccess);
  // With conn at 0, endSession() leaves the socket alone; it is closed below, after the answer has
  // been sent and the room told.
  users_.at(name).conn = 0;
  endSession(name, "left");
  conns_.erase(r.conn);
  outlet_.close(r.conn);
}

// Keeps the session and its place in the room but cuts it from its connection. From here deliver()
// queues its notices, and tick() ends it once expiresMs is reached. The turn clock is updated
// last, since it looks at the paused flag set above.
void RoomCore::pause(User& user) {
  user.paused = true;
  user.conn = 0;
  user.expiresMs = clock_.steadyMs() + user.allowanceMs;
  log("user " + user.name + " paused");
  if (auto room = rooms_.find(user.room); room != rooms_.end()) {
    notify(room->second, {{"ev", "user_paused"}, {"room", room->second.id}, {"user", user.name}, {"lobby", false}},
           user.name);
    updateTurnClock(room->second);
  }
}

// Unknown names are ignored, so ending the same session twice does no harm, as when one expires
// and overflows in the same tick.
void RoomCore::endSession(const std::string& name, std::string_view why) {
  auto it = users_.find(name);
  if (it == users_.end())
    return;
  // This comes while the user entry still exists. The notice it sends may overflow the queue of a
  // paused opponent, whose name then waits in overflowed_.
  removeFromRoom(it->second);
  // Nobody was told of the rooms it made and never entered but through it: they go with it.
  for (const std::uint64_t order : it->second.emptyRooms)
    if (auto room = rooms_.find(order); room != rooms_.end() && room->second.occupants.empty()) {
      roomIds_.erase(room->second.id);
      rooms_.erase(room);
    }
  if (it->second.conn) {
    conns_.erase(it->second.conn);
    outlet_.close(it->second.conn);
  }
  log("user " + name + " " + std::string(why));
  users_.erase(it);
}

// ---- rooms

void RoomCore::onJoinProps(const Request& r) {
  User* user = sessionOf(r);
  if (!user)
    return;
  const auto key = propsKey(r.body);
  if (!key)
    return reply(r, kBadRequest, {{"reason", "bad props"}});
  if (user->room)
    return reply(r, kNotAllowed, {{"reason", "already in a room"}});
  for (auto& [order, room] : rooms_) {
    // waiting() has to be tested before occupants[0] is read, as it makes sure that there is
    // exactly one occupant.
    if (room.propsKey == *key && waiting(room) && room.occupants[0] != user->name) {
      enter(*user, room);
      reply(r, kSuccess, {{"room", room.id}});
      notify(room, {{"ev", "user_joined"}, {"room", room.id}, {"user", user->name}}, user->name);
      return;
    }
  }
  reply(r, kNotFound, {{"reason", "no room waits with these properties"}});
}

// Names a room without entering it: of the rooms with these properties that wait for an opponent, the one whose id
// sorts first, the caller's own left out. Two players who searched at once each made a room; the one whose room
// sorts later finds the other's and moves there, so that they meet. It names only a room join_props would enter.
void RoomCore::onFindProps(const Request& r) {
  User* user = sessionOf(r);
  if (!user)
    return;
  const auto key = propsKey(r.body);
  if (!key)
    return reply(r, kBadRequest, {{"reason", "bad props"}});
  const Room* found = nullptr;
  // Ids all have 32 lowercase hex digits, so comparing them as text gives both searching players
  // the same order.
  for (const auto& [order, room] : rooms_)
    if (order != user->room && room.propsKey == *key && waiting(room) && (!found || room.id < found->id))
      found = &room;
  if (!found)
    return reply(r, kNotFound, {{"reason", "no other room waits with these properties"}});
  reply(r, kSuccess, {{"room", found->id}});
}

void RoomCore::onCreateRoom(const Request& r) {
  User* user = sessionOf(r);
  if (!user)
    return;
  const auto key = propsKey(r.body);
  const std::string* name = text(r.body, "name");
  const std::string* owner = text(r.body, "owner");
  const auto maxUsers = integer(r.body, "maxUsers");
  const auto turnTime = integer(r.body, "turnTime");
  // An absent maxUsers also counts as unequal to 2 and is refused here; an absent turnTime is
  // tested before it is read.
  if (!key || !validShortText(name) || !validShortText(owner) || maxUsers != 2 || !turnTime || *turnTime < 1 ||
      *turnTime > kTurnTimeMax)
    return reply(r, kBadRequest, {{"reason", "bad room"}});
  // A player makes one room and enters it at once; rooms made and left empty only fill the service's table.
  std::erase_if(user->emptyRooms, [&](std::uint64_t order) {
    // Rooms deleted or entered since then no longer count, so the limit applies only to rooms that
    // are still empty.
    auto it = rooms_.find(order);
    return it == rooms_.end() || !it->second.occupants.empty();
  });
  if (user->emptyRooms.size() >= options_.emptyRoomsPerSession)
    return reply(r, kLimit, {{"reason", "too many empty rooms"}});
  if (rooms_.size() >= options_.maxRooms)
    return reply(r, kLimit, {{"reason", "too many rooms"}});
  const std::uint64_t order = nextRoom_++;
  Room room;
  // Draws again until the id is unused, since roomIds_ can hold only one room per id.
  do
    room.id = randomHex(4);
  while (roomIds_.count(room.id));
  room.name = *name;
  room.owner = *owner;
  room.propsKey = *key;
  room.turnTimeMs = *turnTime * 1000;
  room.createdMs = clock_.steadyMs();
  roomIds_.emplace(room.id, order);
  // The id is copied before the room is moved into the table, because the answer still needs it.
  const std::string id = room.id;
  rooms_.emplace(order, std::move(room));
  // The maker is not an occupant yet. It has to join by id, and until somebody does, the room is
  // subject to the empty-room limit, the grace time in tick() and the end of this session.
  user->emptyRooms.push_back(order);
  reply(r, kSuccess, {{"room", id}});
}

void RoomCore::onJoinRoom(const Request& r) {
  User* user = sessionOf(r);
  if (!user)
    return;
  Room* room = roomOf(r);
  if (!room)
    return;
  // A user is in one room at most, as User has a single room field. The occupant limit of 2 is
  // what lets the turn code find the opponent at the other index.
  if (user->room || room->started || room->occupants.size() >= 2)
    return reply(r, kNotAllowed, {{"reason", user->room ? "already in a room" : "room not open"}});
  enter(*user, *room);
  reply(r, kSuccess, {{"room", room->id}});
  notify(*room, {{"ev", "user_joined"}, {"room", room->id}, {"user", user->name}}, user->name);
}

void RoomCore::onSubscribe(const Request& r) {
  User* user = sessionOf(r);
  if (!user)
    return;
  Room* room = roomOf(r);
  if (!room)
    return;
  // Only occupants may subscribe, so removeFromRoom() can drop both memberships together and no
  // outsider gets notices.
  if (!contains(room->occupants, user->name))
    return reply(r, kNotFound, {{"reason", "not an occupant"}});
  // Subscribing again succeeds without a second entry, which would bring the user every notice
  // twice.
  if (!contains(room->subscribers, user->name))
    room->subscribers.push_back(user->name);
  reply(r, kSuccess, {{"room", room->id}});
}

void RoomCore::onUnsubscribe(const Request& r) {
  User* user = sessionOf(r);
  if (!user)
    return;
  Room* room = roomOf(r);
  if (!room)
    return;
  // The user stays an occupant but hears no more notices, and a room it sits in alone no longer
  // counts as waiting.
  if (!contains(room->subscribers, user->name))
    return reply(r, kNotFound, {{"reason", "not subscribed"}});
  erase(room->subscribers, user->name);
  reply(r, kSuccess, {{"room", room->id}});
}

void RoomCore::onLeave(const Request& r) {
  User* user = sessionOf(r);
  if (!user)
    return;
  Room* room = roomOf(r);
  if (!room)
    return;
  if (!contains(room->occupants, user->name))
    return reply(r, kNotFound, {{"reason", "not an occupant"}});
  // The answer must come before the removal: when the last occupant leaves, the room is erased and
  // room->id with it.
  reply(r, kSuccess, {{"room", room->id}});
  removeFromRoom(*user);
}

void RoomCore::onDelete(const Request& r) {
  if (!sessionOf(r))
    return;
  Room* room = roomOf(r);
  if (!room)
    return;
  // Any session may delete a room, whoever made it, as long as nobody is in it.
  if (!room->occupants.empty())
    return reply(r, kNotAllowed, {{"reason", "room in use"}});
  const std::string id = room->id;
  rooms_.erase(roomIds_.at(id));
  roomIds_.erase(id);
  reply(r, kSuccess, {{"room", id}});
}

// Membership is kept on both sides, the name in the room and the room's number in the user;
// removeFromRoom() undoes both. Callers check first that the user is free and the room open.
void RoomCore::enter(User& user, Room& room) {
  room.occupants.push_back(user.name);
  user.room = roomIds_.at(room.id);
}

// Takes the user out, stops a running game and tells those who remain. The user leaves the
// subscribers before the notice goes out and so does not get it. The last one out erases the room,
// so callers must not use a reference to it afterwards.
void RoomCore::removeFromRoom(User& user) {
  auto it = rooms_.find(user.room);
  user.room = 0;
  if (it == rooms_.end())
    return;
  Room& room = it->second;
  erase(room.occupants, user.name);
  erase(room.subscribers, user.name);
  room.started = false;
  room.holder.clear();
  notify(room, {{"ev", "user_left"}, {"room", room.id}, {"user", user.name}});
  if (room.occupants.empty()) {
    roomIds_.erase(room.id);
    rooms_.erase(it);
  }
}

// A room waits only if its single occupant could start playing now: subscribed, so that it hears
// of the opponent's arrival, and not paused.
bool RoomCore::waiting(const Room& room) const {
  if (room.occupants.size() != 1 || room.started || !contains(room.subscribers, room.occupants[0]))
    return false;
  auto it = users_.find(room.occupants[0]);
  return it != users_.end() && !it->second.paused;
}

// ---- the match

void RoomCore::onChat(const Request& r) {
  Room* room = nullptr;
  User* user = sessionOf(r, room);
  if (!user)
    return;
  const std::string* message = text(r.body, "text");
  if (!message)
    return reply(r, kBadRequest, {{"reason", "text must be a string"}});
  if (utf16Length(*message) > kChatLimit)
    return reply(r, kSizeError, {{"reason", "chat too long"}});
  reply(r, kSuccess);
  // Nobody is left out here, so the sender gets its own chat back if subscribed; a move is
  // announced in the same way.
  notify(*room, {{"ev", "chat"}, {"sender", user->name}, {"text", *message}, {"room", room->id}});
}

void RoomCore::onMove(const Request& r) {
  Room* room = nullptr;
  User* user = sessionOf(r, room);
  if (!user)
    return;
  const std::string* data = text(r.body, "data");
  if (!data)
    return reply(r, kBadRequest, {{"reason", "data must be a string"}});
  if (!room->started)
    return reply(r, kNotAllowed, {{"reason", "game not started"}});
  if (room->holder != user->name)
    return reply(r, kNotAllowed, {{"reason", "not your turn"}});
  if (utf16Length(*data) > kMoveLimit)
    return reply(r, kSizeError, {{"reason", "move too long"}});
  // A started game has two occupants: it starts only with two, and a leaving player stops it. Both
  // indexes therefore exist.
  const std::string next = room->occupants[0] == user->name ? room->occupants[1] : room->occupants[0];
  startTurn(*room, next);
  reply(r, kSuccess);
  notify(*room, {{"ev", "move"}, {"sender", user->name}, {"moveData", *data}, {"nextTurn", next}, {"room", room->id}});
}

void RoomCore::onStartGame(const Request& r) {
  Room* room = nullptr;
  User* user = sessionOf(r, room);
  if (!user)
    return;
  if (room->started || room->occupants.size() != 2)
    return reply(r, kNotAllowed, {{"reason", room->started ? "already started" : "opponent missing"}});
  // An index into occupants, which are in order of entry: 0 is whoever entered first, 1 the one
  // who came second.
  int first = 0;
  switch (options_.firstTurn) {
  case FirstTurn::Random:
    first = static_cast<int>(turnRandom_() % 2);
    break;
  case FirstTurn::Creator:
    first = 0;
    break;
  case FirstTurn::Joiner:
    first = 1;
    break;
  }
  room->started = true;
  log("user " + user->name + " started the game in room " + room->id);
  startTurn(*room, room->occupants[first]);
  // The room may still be suspended because of a paused player who has since gone, or a player may
  // be paused right now. In the first case startTurn() has only set turnLeftMs, and this call
  // turns it into a due time; in the second it stops the clock.
  updateTurnClock(*room);
  reply(r, kSuccess);
  notify(*room, {{"ev", "game_started"}, {"sender", user->name}, {"room", room->id}, {"nextTurn", room->holder}});
}

void RoomCore::onStopGame(const Request& r) {
  Room* room = nullptr;
  User* user = sessionOf(r, room);
  if (!user)
    return;
  if (!room->started)
    return reply(r, kNotAllowed, {{"reason", "game not started"}});
  // Both players keep their places, so either can start another game. With started off, tick() no
  // longer passes turns here.
  room->started = false;
  room->holder.clear();
  reply(r, kSuccess);
  notify(*room, {{"ev", "game_stopped"}, {"sender", user->name}, {"room", room->id}});
}

void RoomCore::onSetNextTurn(const Request& r) {
  Room* room = nullptr;
  if (!sessionOf(r, room))
    return;
  const std::string* next = text(r.body, "user");
  if (!next)
    return reply(r, kBadRequest, {{"reason", "user must be a text"}});
  if (!room->started)
    return reply(r, kNotAllowed, {{"reason", "game not started"}});
  // Handing the turn to someone outside the room would leave nobody able to move.
  if (!contains(room->occupants, *next))
    return reply(r, kNotAllowed, {{"reason", "no such player in the game"}});
  // The named player gets a full turn time, even if it held the turn already. Only the caller is
  // answered; no notice goes to the room.
  startTurn(*room, *next);
  reply(r, kSuccess);
}

void RoomCore::startTurn(Room& room, const std::string& holder) {
  room.holder = holder;
  // In a suspended room the full turn is put aside instead of being given a due time. If a player
  // moves while the opponent is paused, the opponent thus has its whole turn after coming back.
  if (room.suspended)
    room.turnLeftMs = room.turnTimeMs;
  else
    room.turnDueMs = clock_.steadyMs() + room.turnTimeMs;
}

// The turn clock stands still while either player is paused.
void RoomCore::updateTurnClock(Room& room) {
  const bool anyPaused = std::any_of(room.occupants.begin(), room.occupants.end(), [&](const std::string& name) {
    auto it = users_.find(name);
    return it != users_.end() && it->second.paused;
  });
  const std::int64_t now = clock_.steadyMs();
  // Example: a turn due at 100000 with a pause at 88000 leaves 12000; when play resumes at 150000
  // it is due at 162000. If the second player pauses as well, neither branch applies, and the
  // clock runs again only when no occupant is paused.
  if (anyPaused && !room.suspended) {
    room.turnLeftMs = std::max<std::int64_t>(0, room.turnDueMs - now);
    room.suspended = true;
  } else if (!anyPaused && room.suspended) {
    room.turnDueMs = now + room.turnLeftMs;
    room.suspended = false;
  }
}

// ---- plumbing

RoomCore::User* RoomCore::sessionOf(const Request& r) {
  // On null the refusal has already been sent, so a caller just returns; a second reply would
  // answer the same request twice. The other overload and roomOf() work the same way.
  const std::string& name = conns_.at(r.conn).user;
  if (name.empty()) {
    reply(r, kConnectionError, {{"reason", "not connected"}});
    return nullptr;
  }
  return &users_.at(name);
}

RoomCore::User* RoomCore::sessionOf(const Request& r, Room*& room) {
  User* user = sessionOf(r);
  if (!user)
    return nullptr;
  // The room is the one the session is in, not one named in the request. The room argument is set
  // only on success.
  auto it = rooms_.find(user->room);
  if (it == rooms_.end()) {
    reply(r, kNotAllowed, {{"reason", "not in a room"}});
    return nullptr;
  }
  room = &it->second;
  return user;
}

// Finds the room named in the request, which need not be the caller's own; handlers that require
// membership check it themselves.
RoomCore::Room* RoomCore::roomOf(const Request& r) {
  const std::string* id = text(r.body, "room");
  if (!id) {
    reply(r, kBadRequest, {{"reason", "room must be a text"}});
    return nullptr;
  }
  auto it = roomIds_.find(*id);
  if (it == roomIds_.end()) {
    reply(r, kNotFound, {{"reason", "no such room"}});
    return nullptr;
  }
  return &rooms_.at(it->second);
}

void RoomCore::reply(const Request& r, int code, json extra) {
  // Set after the handler's fields, so extra cannot replace the operation, request id or code.
  extra["re"] = r.op;
  extra["rid"] = r.rid;
  extra["code"] = code;
  outlet_.send(r.conn, extra.dump(-1, ' ', false, json::error_handler_t::replace));
}

void RoomCore::replyRaw(ConnId conn, const std::string& op, const json& rid, int code, std::string_view reason) {
  outlet_.send(conn, answer(op, rid, code, reason));
}

void RoomCore::deliver(User& user, const std::string& frame) {
  if (!user.paused) {
    outlet_.send(user.conn, frame);
    return;
  }
  // The queue holds queuedNoticeCap notices: with a cap of 100 the 101st is not stored and marks
  // the session instead. The session is not ended here, because callers up the stack still hold
  // references to users and rooms.
  if (user.queued.size() >= options_.queuedNoticeCap) {
    // What it missed can no longer be handed over whole: the session ends once the request at hand is done.
    if (!user.overflowed) {
      // The flag keeps further notices from listing the name again.
      user.overflowed = true;
      overflowed_.push_back(user.name);
    }
    return;
  }
  user.queued.push_back(frame);
}

void RoomCore::endOverflowed() {
  // Ending one session may overflow another paused one through its leaving notice, so the loop
  // runs until the list stays empty. The name is taken off before endSession() can add to the
  // list.
  while (!overflowed_.empty()) {
    const std::string name = std::move(overflowed_.back());
    overflowed_.pop_back();
    endSession(name, "dropped: too many notices queued");
  }
}

void RoomCore::notify(Room& room, const json& notice, const std::string& except) {
  // The notice is turned into text once and the same frame goes to every subscriber. The list is
  // copied so that a change to it during delivery cannot upset the loop.
  const std::string frame = notice.dump(-1, ' ', false, json::error_handler_t::replace);
  const auto subscribers = room.subscribers;
  for (const auto& name : subscribers) {
    if (name == except)
      continue;
    if (auto it = users_.find(name); it != users_.end())
      deliver(it->second, frame);
  }
}

// Refills the bucket for the time gone by, then takes cost from it when at least one token is left.
bool RoomCore::take(Bucket& bucket, double perSecond, double burst, double cost) {
  const std::int64_t now = clock_.steadyMs();
  // Tokens may be fractions: at 2 per second, 0.4 tokens become 1.2 after 400 ms, and taking 1
  // leaves 0.2. The refill time is stored even on refusal, with the part earned so far, so
  // frequent calls lose nothing. An idle bucket never grows beyond burst.
  bucket.tokens = std::min(burst, bucket.tokens + static_cast<double>(now - bucket.refilledMs) * perSecond / 1000.0);
  bucket.refilledMs = now;
  if (bucket.tokens < 1)
    return false;
  bucket.tokens -= cost;
  return true;
}

std::string RoomCore::randomHex(int words) {
  std::string hex;
  for (int i = 0; i < words; ++i) {
    char part[9];
    // Each word is padded to 8 digits, with a ninth byte for the closing NUL, so 4 words always
    // give 32 digits.
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(tokenRandom_()));
    hex += part;
  }
  return hex;
}

void RoomCore::log(const std::string& line) const {
  // Calling an empty std::function would throw, so without a log the line is dropped.
  if (log_)
    log_(line);
}

} // namespace room

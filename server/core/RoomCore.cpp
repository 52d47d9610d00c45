#include "server/core/RoomCore.h"

#include "server/proto/Auth.h"
#include "server/proto/Protocol.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace room {

using nlohmann::json;

namespace {

constexpr std::size_t kPropsMax = 8;
constexpr std::size_t kNameMax = 32;
constexpr std::size_t kPropTextMax = 64;
constexpr std::int64_t kTurnTimeMax = 600;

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

bool validUserName(const std::string& name) {
  return !name.empty() && name.size() <= kUserNameMax &&
         std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

bool validShortText(const std::string* s) {
  return s && utf16Length(*s) <= kNameMax;
}

// Room properties as matched: a few short texts and numbers. The dump of an object is sorted by key and keeps
// 9 and "9" and 9.0 apart, so equal dumps mean exactly equal properties.
std::optional<std::string> propsKey(const json& body) {
  auto it = body.find("props");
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

} // namespace

const std::pair<std::string_view, RoomCore::Handler> RoomCore::kOps[] = {
    {"connect", &RoomCore::onConnect},
    {"recover", &RoomCore::onRecover},
    {"disconnect", &RoomCore::onDisconnect},
    {"join_props", &RoomCore::onJoinProps},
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

ConnId RoomCore::open() {
  const ConnId id = nextConn_++;
  conns_[id] = Conn{{}, options_.requestBurst, clock_.steadyMs()};
  return id;
}

void RoomCore::receive(ConnId id, std::string_view frame) {
  auto it = conns_.find(id);
  if (it == conns_.end())
    return;
  if (frame.size() > options_.frameCap) {
    replyRaw(id, "", nullptr, kSizeError, "frame too large");
    return;
  }
  if (!takeRequestToken(it->second)) {
    replyRaw(id, "", nullptr, kLimit, "too many requests");
    return;
  }
  const json body = json::parse(frame, nullptr, false);
  if (body.is_discarded() || !body.is_object()) {
    replyRaw(id, "", nullptr, kBadRequest, "malformed frame");
    return;
  }
  json rid = nullptr;
  if (auto r = body.find("rid"); r != body.end()) {
    if (!r->is_number_integer()) {
      replyRaw(id, "", nullptr, kBadRequest, "rid must be an integer");
      return;
    }
    rid = *r;
  }
  const std::string* op = text(body, "op");
  if (!op) {
    replyRaw(id, "", rid, kBadRequest, "missing op");
    return;
  }
  for (const auto& [name, handler] : kOps) {
    if (name == *op) {
      (this->*handler)(Request{id, *op, rid, body});
      return;
    }
  }
  replyRaw(id, utf16Length(*op) <= kNameMax ? *op : std::string(), rid, kBadRequest, "unknown op");
}

void RoomCore::lost(ConnId id) {
  auto it = conns_.find(id);
  if (it == conns_.end())
    return;
  const std::string name = it->second.user;
  conns_.erase(it);
  if (name.empty())
    return;
  User& user = users_.at(name);
  user.conn = 0;
  if (user.allowanceMs > 0)
    pause(user);
  else
    endSession(name, "lost");
}

void RoomCore::tick() {
  const std::int64_t now = clock_.steadyMs();
  std::vector<std::string> expired;
  for (const auto& [name, user] : users_)
    if (user.paused && user.expiresMs <= now)
      expired.push_back(name);
  std::sort(expired.begin(), expired.end());
  for (const auto& name : expired)
    endSession(name, "expired");

  for (auto& [id, room] : rooms_) {
    if (!room.started || room.suspended || room.turnDueMs > now || room.occupants.size() != 2)
      continue;
    // Nobody moved in time: an empty move passes the turn, so a side that cannot move never stalls the match.
    const std::string timedOut = room.holder;
    const std::string next = room.occupants[0] == timedOut ? room.occupants[1] : room.occupants[0];
    startTurn(room, next);
    notify(room,
           {{"ev", "move"}, {"sender", timedOut}, {"moveData", ""}, {"nextTurn", next}, {"room", std::to_string(id)}});
  }

  std::erase_if(rooms_, [&](const auto& entry) {
    return entry.second.occupants.empty() && now - entry.second.createdMs >= options_.emptyRoomGraceMs;
  });
}

std::optional<RoomCore::RoomView> RoomCore::room(const std::string& id) const {
  for (const auto& [number, r] : rooms_)
    if (std::to_string(number) == id)
      return RoomView{id, r.occupants, r.subscribers, r.started, r.holder};
  return std::nullopt;
}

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
  const bool proven = key && proof && ts && sameSecret(*key, options_.appKey) &&
                      std::llabs(*ts - clock_.unixSeconds()) <= options_.proofWindowSeconds &&
                      sameSecret(*proof, connectProof(options_.secret, options_.appKey, *user, *ts));
  if (!proven) {
    log("connect refused: authentication");
    return reply(r, kAuthError, {{"reason", "authentication failed"}});
  }
  if (users_.count(*user))
    return reply(r, kBadRequest, {{"reason", "user name in use"}});
  if (users_.size() >= options_.maxSessions)
    return reply(r, kLimit, {{"reason", "service full"}});
  const auto recovery = integer(r.body, "recovery").value_or(0);
  User& u = users_[*user];
  u.name = *user;
  u.conn = r.conn;
  u.allowanceMs = std::clamp<std::int64_t>(recovery, 0, options_.maxRecoverySeconds) * 1000;
  for (int i = 0; i < 4; ++i) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(tokenRandom_()));
    u.token += part;
  }
  conns_.at(r.conn).user = *user;
  log("user " + *user + " connected");
  reply(r, kSuccess, {{"token", u.token}});
}

void RoomCore::onRecover(const Request& r) {
  const std::string* name = text(r.body, "user");
  const std::string* token = text(r.body, "token");
  auto it = name ? users_.find(*name) : users_.end();
  if (!conns_.at(r.conn).user.empty() || !token || it == users_.end() || !sameSecret(*token, it->second.token)) {
    log("recover refused");
    return reply(r, kConnectionError, {{"reason", "no session to recover"}});
  }
  User& user = it->second;
  const bool wasPaused = user.paused;
  if (!wasPaused) {
    // The client saw its socket drop before we did: the new socket takes over at once.
    conns_.erase(user.conn);
    outlet_.close(user.conn);
  }
  user.conn = r.conn;
  user.paused = false;
  conns_.at(r.conn).user = user.name;
  log("user " + user.name + " recovered");
  reply(r, kRestored);
  auto queued = std::move(user.queued);
  user.queued.clear();
  for (const auto& frame : queued)
    outlet_.send(user.conn, frame);
  if (!wasPaused)
    return;
  if (auto room = rooms_.find(user.room); room != rooms_.end()) {
    notify(room->second,
           {{"ev", "user_resumed"}, {"room", std::to_string(user.room)}, {"user", user.name}, {"lobby", false}},
           user.name);
    updateTurnClock(room->second);
  }
}

void RoomCore::onDisconnect(const Request& r) {
  const std::string name = conns_.at(r.conn).user;
  reply(r, kSuccess);
  if (!name.empty()) {
    users_.at(name).conn = 0;
    endSession(name, "left");
  }
  conns_.erase(r.conn);
  outlet_.close(r.conn);
}

void RoomCore::pause(User& user) {
  user.paused = true;
  user.conn = 0;
  user.expiresMs = clock_.steadyMs() + user.allowanceMs;
  log("user " + user.name + " paused");
  if (auto room = rooms_.find(user.room); room != rooms_.end()) {
    notify(room->second,
           {{"ev", "user_paused"}, {"room", std::to_string(user.room)}, {"user", user.name}, {"lobby", false}},
           user.name);
    updateTurnClock(room->second);
  }
}

void RoomCore::endSession(const std::string& name, std::string_view why) {
  auto it = users_.find(name);
  if (it == users_.end())
    return;
  removeFromRoom(it->second);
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
  for (auto& [id, room] : rooms_) {
    if (room.propsKey == *key && waiting(room) && room.occupants[0] != user->name) {
      enter(*user, room);
      reply(r, kSuccess, {{"room", std::to_string(id)}});
      notify(room, {{"ev", "user_joined"}, {"room", std::to_string(id)}, {"user", user->name}}, user->name);
      return;
    }
  }
  reply(r, kNotFound);
}

void RoomCore::onCreateRoom(const Request& r) {
  if (!sessionOf(r))
    return;
  const auto key = propsKey(r.body);
  const std::string* name = text(r.body, "name");
  const std::string* owner = text(r.body, "owner");
  const auto maxUsers = integer(r.body, "maxUsers");
  const auto turnTime = integer(r.body, "turnTime");
  if (!key || !validShortText(name) || !validShortText(owner) || maxUsers != 2 || !turnTime || *turnTime < 1 ||
      *turnTime > kTurnTimeMax)
    return reply(r, kBadRequest, {{"reason", "bad room"}});
  if (rooms_.size() >= options_.maxRooms)
    return reply(r, kLimit, {{"reason", "too many rooms"}});
  Room room;
  room.id = nextRoom_++;
  room.name = *name;
  room.owner = *owner;
  room.propsKey = *key;
  room.turnTimeMs = *turnTime * 1000;
  room.createdMs = clock_.steadyMs();
  rooms_.emplace(room.id, room);
  reply(r, kSuccess, {{"room", std::to_string(room.id)}});
}

void RoomCore::onJoinRoom(const Request& r) {
  User* user = sessionOf(r);
  if (!user)
    return;
  Room* room = findRoom(r.body);
  if (!room)
    return reply(r, kNotFound);
  if (user->room || room->started || room->occupants.size() >= 2)
    return reply(r, kNotAllowed, {{"reason", user->room ? "already in a room" : "room not open"}});
  enter(*user, *room);
  reply(r, kSuccess, {{"room", std::to_string(room->id)}});
  notify(*room, {{"ev", "user_joined"}, {"room", std::to_string(room->id)}, {"user", user->name}}, user->name);
}

void RoomCore::onSubscribe(const Request& r) {
  User* user = sessionOf(r);
  if (!user)
    return;
  Room* room = findRoom(r.body);
  if (!room || !contains(room->occupants, user->name))
    return reply(r, kNotFound);
  if (!contains(room->subscribers, user->name))
    room->subscribers.push_back(user->name);
  reply(r, kSuccess, {{"room", std::to_string(room->id)}});
}

void RoomCore::onUnsubscribe(const Request& r) {
  User* user = sessionOf(r);
  if (!user)
    return;
  Room* room = findRoom(r.body);
  if (!room || !contains(room->subscribers, user->name))
    return reply(r, kNotFound);
  erase(room->subscribers, user->name);
  reply(r, kSuccess, {{"room", std::to_string(room->id)}});
}

void RoomCore::onLeave(const Request& r) {
  User* user = sessionOf(r);
  if (!user)
    return;
  Room* room = findRoom(r.body);
  if (!room || user->room != room->id)
    return reply(r, kNotFound);
  const std::string id = std::to_string(room->id);
  reply(r, kSuccess, {{"room", id}});
  removeFromRoom(*user);
}

void RoomCore::onDelete(const Request& r) {
  if (!sessionOf(r))
    return;
  Room* room = findRoom(r.body);
  if (!room)
    return reply(r, kNotFound);
  if (!room->occupants.empty())
    return reply(r, kNotAllowed, {{"reason", "room in use"}});
  const std::string id = std::to_string(room->id);
  rooms_.erase(room->id);
  reply(r, kSuccess, {{"room", id}});
}

void RoomCore::enter(User& user, Room& room) {
  room.occupants.push_back(user.name);
  user.room = room.id;
}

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
  notify(room, {{"ev", "user_left"}, {"room", std::to_string(room.id)}, {"user", user.name}});
  if (room.occupants.empty())
    rooms_.erase(it);
}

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
  notify(*room, {{"ev", "chat"}, {"sender", user->name}, {"text", *message}, {"room", std::to_string(room->id)}});
}

void RoomCore::onMove(const Request& r) {
  Room* room = nullptr;
  User* user = sessionOf(r, room);
  if (!user)
    return;
  const std::string* data = text(r.body, "data");
  if (!data)
    return reply(r, kBadRequest, {{"reason", "data must be a string"}});
  if (!room->started || room->holder != user->name || room->occupants.size() != 2)
    return reply(r, kNotAllowed, {{"reason", "not your turn"}});
  if (utf16Length(*data) > kMoveLimit)
    return reply(r, kSizeError, {{"reason", "move too long"}});
  const std::string next = room->occupants[0] == user->name ? room->occupants[1] : room->occupants[0];
  startTurn(*room, next);
  reply(r, kSuccess);
  notify(*room, {{"ev", "move"},
                 {"sender", user->name},
                 {"moveData", *data},
                 {"nextTurn", next},
                 {"room", std::to_string(room->id)}});
}

void RoomCore::onStartGame(const Request& r) {
  Room* room = nullptr;
  User* user = sessionOf(r, room);
  if (!user)
    return;
  if (room->started || room->occupants.size() != 2)
    return reply(r, kNotAllowed, {{"reason", room->started ? "already started" : "opponent missing"}});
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
  startTurn(*room, room->occupants[first]);
  updateTurnClock(*room);
  reply(r, kSuccess);
  notify(
      *room,
      {{"ev", "game_started"}, {"sender", user->name}, {"room", std::to_string(room->id)}, {"nextTurn", room->holder}});
}

void RoomCore::onStopGame(const Request& r) {
  Room* room = nullptr;
  if (!sessionOf(r, room))
    return;
  if (!room->started)
    return reply(r, kNotAllowed, {{"reason", "not started"}});
  room->started = false;
  room->holder.clear();
  reply(r, kSuccess);
}

void RoomCore::onSetNextTurn(const Request& r) {
  Room* room = nullptr;
  if (!sessionOf(r, room))
    return;
  const std::string* next = text(r.body, "user");
  // Handing the turn to someone outside the room would leave nobody able to move.
  if (!next || !room->started || !contains(room->occupants, *next))
    return reply(r, kNotAllowed, {{"reason", "no such player in the game"}});
  startTurn(*room, *next);
  reply(r, kSuccess);
}

void RoomCore::startTurn(Room& room, const std::string& holder) {
  room.holder = holder;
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
  auto it = rooms_.find(user->room);
  if (it == rooms_.end()) {
    reply(r, kNotAllowed, {{"reason", "not in a room"}});
    return nullptr;
  }
  room = &it->second;
  return user;
}

RoomCore::Room* RoomCore::findRoom(const json& body) {
  const std::string* id = text(body, "room");
  if (!id || id->empty() || id->size() > 19 ||
      !std::all_of(id->begin(), id->end(), [](unsigned char c) { return c >= '0' && c <= '9'; }))
    return nullptr;
  auto it = rooms_.find(std::stoull(*id));
  return it == rooms_.end() ? nullptr : &it->second;
}

void RoomCore::reply(const Request& r, int code, json extra) {
  extra["re"] = r.op;
  extra["rid"] = r.rid;
  extra["code"] = code;
  outlet_.send(r.conn, extra.dump(-1, ' ', false, json::error_handler_t::replace));
}

void RoomCore::replyRaw(ConnId conn, const std::string& op, const json& rid, int code, std::string_view reason) {
  const json answer = {{"re", op}, {"rid", rid}, {"code", code}, {"reason", reason}};
  outlet_.send(conn, answer.dump(-1, ' ', false, json::error_handler_t::replace));
}

void RoomCore::deliver(User& user, const std::string& frame) {
  if (!user.paused) {
    outlet_.send(user.conn, frame);
    return;
  }
  if (user.queued.size() >= options_.queuedNoticeCap) {
    user.expiresMs = clock_.steadyMs();
    return;
  }
  user.queued.push_back(frame);
}

void RoomCore::notify(Room& room, const json& notice, const std::string& except) {
  const std::string frame = notice.dump(-1, ' ', false, json::error_handler_t::replace);
  const auto subscribers = room.subscribers;
  for (const auto& name : subscribers) {
    if (name == except)
      continue;
    if (auto it = users_.find(name); it != users_.end())
      deliver(it->second, frame);
  }
}

bool RoomCore::takeRequestToken(Conn& conn) {
  const std::int64_t now = clock_.steadyMs();
  conn.tokens = std::min(options_.requestBurst, conn.tokens + static_cast<double>(now - conn.refilledMs) *
                                                                  options_.requestsPerSecond / 1000.0);
  conn.refilledMs = now;
  if (conn.tokens < 1)
    return false;
  conn.tokens -= 1;
  return true;
}

void RoomCore::log(const std::string& line) const {
  if (log_)
    log_(line);
}

} // namespace room

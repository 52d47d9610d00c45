/*
 * Drives a session with the room service as JSON frames over one transport at a time and turns the
 * answers into listener calls. Public calls only change the phase, queue a local answer or send a
 * frame; poll() then delivers local answers, flushes closing transports and passes the current
 * transport's events through handle() to handleFrame(). From there connection answers move the
 * phase, other answers go through route() by operation name, and notices go through notice(). The
 * phase decides what is sent and which answers count, so it is updated before a listener is
 * called.
 */
#include "server/client/RoomClient.h"

#include "engine/core/Trace.h"
#include "server/proto/Auth.h"
#include "server/proto/Protocol.h"

#include <chrono>

namespace room {

using nlohmann::json;

namespace {

// A missing key and a value that is not a string both give an empty string, so callers treat them
// alike: an empty token rules out restoring, and an empty "re" marks a refused frame.
std::string field(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// With the replace handler, invalid UTF-8 in a name or chat text becomes U+FFFD; the default
// handler would throw in the middle of a request.
std::string dump(const json& j) {
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace

RoomClient::RoomClient(Credentials credentials, Connector connector)
    : credentials_(std::move(credentials)), connector_(std::move(connector)) {}

RoomClient::~RoomClient() = default;

void RoomClient::connect(const std::string& user) {
  if (phase_ != Phase::Idle)
    abandon();
  user_ = user;
  token_.clear();
  phase_ = Phase::Connecting;
  transport_ = connector_();
  transport_->open();
}

// Acts only on a lost connection. While idle the failure is queued, so the listener is never
// called from inside this method; while connecting, open or restoring the call does nothing.
void RoomClient::restore() {
  if (phase_ != Phase::Lost) {
    if (phase_ == Phase::Idle)
      local_.push_back([this] { connectionResult(kConnectionError, "nothing to restore"); });
    return;
  }
  // user_ and token_ are left as the lost session had them, because the recover frame sent on
  // opening carries both.
  phase_ = Phase::Restoring;
  transport_ = connector_();
  transport_->open();
}

// The farewell frame must be sent before abandon() closes the transport. Its answer would be
// dropped with the closing transport's other events, so success is reported from the local queue.
// After a loss transport_ is already null and only the phase and token are reset.
void RoomClient::disconnect() {
  if (phase_ == Phase::Idle)
    return;
  if (phase_ == Phase::Open)
    transport_->send(dump({{"op", "disconnect"}, {"rid", nextRid_++}}));
  abandon();
  token_.clear();
  local_.push_back([this] {
    if (auto l = connection_)
      l->onDisconnectDone(kSuccess);
  });
}

void RoomClient::abandon() {
  if (transport_) {
    transport_->close();
    closing_.push_back(std::move(transport_));
  }
  phase_ = Phase::Idle;
}

void RoomClient::joinRoomWithProperties(const json& props) {
  request("join_props", {{"props", props}});
}

void RoomClient::findRoomWithProperties(const json& props) {
  request("find_props", {{"props", props}});
}

void RoomClient::joinRoom(const std::string& roomId) {
  request("join_room", {{"room", roomId}});
}

void RoomClient::createTurnRoom(const std::string& name, const std::string& owner, int maxUsers, const json& props,
                                int turnTimeSeconds) {
  request("create_room",
          {{"name", name}, {"owner", owner}, {"maxUsers", maxUsers}, {"props", props}, {"turnTime", turnTimeSeconds}});
}

void RoomClient::subscribeRoom(const std::string& roomId) {
  request("subscribe", {{"room", roomId}});
}
void RoomClient::unsubscribeRoom(const std::string& roomId) {
  request("unsubscribe", {{"room", roomId}});
}
void RoomClient::leaveRoom(const std::string& roomId) {
  request("leave", {{"room", roomId}});
}
void RoomClient::deleteRoom(const std::string& roomId) {
  request("delete", {{"room", roomId}});
}

void RoomClient::sendChat(const std::string& text) {
  // A text of exactly kChatLimit units still goes out. A character outside the Basic Multilingual
  // Plane, such as most emoji, counts as two units.
  if (const auto units = utf16Length(text); units > kChatLimit) {
    engine::trace("Room chat of " + std::to_string(units) + " units not sent");
    return;
  }
  request("chat", {{"text", text}});
}

void RoomClient::sendMove(const std::string& data) {
  if (const auto units = utf16Length(data); units > kMoveLimit) {
    engine::trace("Room move of " + std::to_string(units) + " units not sent");
    return;
  }
  request("move", {{"data", data}});
}

void RoomClient::startGame() {
  request("start_game", json::object());
}
void RoomClient::stopGame() {
  request("stop_game", json::object());
}
void RoomClient::setNextTurn(const std::string& user) {
  request("set_next_turn", {{"user", user}});
}

// Answers are matched by operation name, not by "rid". A refusal made here keeps only the "room"
// field, so a refused create_room reports an empty room id.
void RoomClient::request(const std::string& op, json fields) {
  if (phase_ != Phase::Open) {
    local_.push_back([this, op, roomId = field(fields, "room")] { route(op, kConnectionError, roomId); });
    return;
  }
  fields["op"] = op;
  fields["rid"] = nextRid_++;
  transport_->send(dump(fields));
}

void RoomClient::poll() {
  // The queue is emptied before its answers run: a listener that makes another refused request
  // adds to local_, which would otherwise invalidate the loop's iterators. That new answer waits
  // for the next poll.
  auto local = std::move(local_);
  local_.clear();
  for (auto& answer : local)
    engine::runGuarded(answer);

  std::vector<TransportEvent> dropped;
  for (auto& t : closing_)
    t->poll(dropped);
  std::erase_if(closing_, [](const auto& t) { return t->finished(); });

  if (!transport_)
    return;
  // Kept only to compare identity. A transport dropped by a listener lives on in closing_, so its
  // replacement cannot get the same address and pass for it.
  ClientTransport* const current = transport_.get();
  std::vector<TransportEvent> events;
  current->poll(events);
  for (const auto& event : events) {
    // A listener may have closed or replaced the connection: what is left of this batch is stale.
    if (transport_.get() != current)
      break;
    engine::runGuarded([&] { handle(event); });
  }
}

void RoomClient::handle(const TransportEvent& event) {
  switch (event.kind) {
  case TransportEvent::Kind::Opened:
    if (phase_ == Phase::Connecting) {
      // Taken once, because the proof is computed over the same timestamp that the frame carries.
      const auto ts =
          std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
      transport_->send(dump({{"op", "connect"},
                             {"rid", nextRid_++},
                             {"user", user_},
                             {"key", credentials_.appKey},
                             {"ts", ts},
                             {"proof", connectProof(credentials_.secret, credentials_.appKey, user_, ts)},
                             {"recovery", recoverySeconds_}}));
    } else if (phase_ == Phase::Restoring) {
      transport_->send(dump({{"op", "recover"}, {"rid", nextRid_++}, {"user", user_}, {"token", token_}}));
    }
    break;
  case TransportEvent::Kind::Frame:
    handleFrame(event.text);
    break;
  case TransportEvent::Kind::Closed:
    // Only an open session with a token and a positive allowance can be restored; with an
    // allowance of 30 but an empty token, the drop is final. The phase is Lost before the listener
    // runs, so it may call restore() from the callback.
    if (phase_ == Phase::Open && recoverySeconds_ > 0 && !token_.empty()) {
      transport_->close();
      closing_.push_back(std::move(transport_));
      phase_ = Phase::Lost;
      if (auto l = connection_)
        l->onConnectDone(kRecoverable, "connection lost");
    } else {
      connectionResult(kConnectionError, "connection closed");
    }
    break;
  }
}

void RoomClient::handleFrame(const std::string& frame) {
  const json message = json::parse(frame, nullptr, false);
  if (message.is_discarded() || !message.is_object()) {
    engine::trace("Room service sent a malformed frame");
    return;
  }
  if (message.contains("ev")) {
    if (phase_ == Phase::Open)
      notice(message);
    return;
  }
  const std::string op = field(message, "re");
  // A code that is absent or not an integer, such as a string, counts as kUnknownError, so a
  // connect answer carrying one fails.
  const auto code = message.value("code", json(int(kUnknownError)));
  const int result = code.is_number_integer() ? code.get<int>() : int(kUnknownError);
  if (op == "connect" && phase_ == Phase::Connecting) {
    if (result == kSuccess) {
      phase_ = Phase::Open;
      token_ = field(message, "token");
      if (auto l = connection_)
        l->onConnectDone(kSuccess, "");
    } else {
      connectionResult(result, field(message, "reason"));
    }
  } else if (op == "recover" && phase_ == Phase::Restoring) {
    // Only kRestored counts here; even kSuccess ends the session. The token is not replaced, so a
    // later drop can be restored with the same one.
    if (result == kRestored) {
      phase_ = Phase::Open;
      if (auto l = connection_)
        l->onConnectDone(kRestored, "");
    } else {
      connectionResult(result, field(message, "reason"));
    }
  } else if (phase_ == Phase::Open) {
    if (op.empty())
      engine::trace("Room service refused a frame: " + field(message, "reason"));
    else
      route(op, result, field(message, "room"));
  }
}

// The connection is over; the listener learns why.
void RoomClient::connectionResult(int code, const std::string& reason) {
  // Everything is reset before the listener hears of it, so it may call connect() from the
  // callback without its new connection being abandoned.
  abandon();
  token_.clear();
  if (auto l = connection_)
    l->onConnectDone(code, reason);
}

void RoomClient::route(const std::string& op, int code, const std::string& roomId) {
  // Local copies keep a listener alive through its own callback, even if it replaces itself there.
  // An operation with no branch is ignored.
  auto room = room_;
  auto zone = zone_;
  if (op == "join_props" || op == "join_room") {
    if (room)
      room->onJoinRoomDone(code, roomId);
  } else if (op == "find_props") {
    if (room)
      room->onFindRoomDone(code, roomId);
  } else if (op == "subscribe") {
    if (room)
      room->onSubscribeRoomDone(code, roomId);
  } else if (op == "unsubscribe") {
    if (room)
      room->onUnsubscribeRoomDone(code, roomId);
  } else if (op == "leave") {
    if (room)
      room->onLeaveRoomDone(code, roomId);
  } else if (op == "chat") {
    if (room)
      room->onSendChatDone(code);
  } else if (op == "move") {
    if (room)
      room->onSendMoveDone(code);
  } else if (op == "start_game") {
    if (room)
      room->onStartGameDone(code);
  } else if (op == "stop_game") {
    if (room)
      room->onStopGameDone(code);
  } else if (op == "set_next_turn") {
    if (room)
      room->onSetNextTurnDone(code);
  } else if (op == "create_room") {
    if (zone)
      zone->onCreateRoomDone(code, roomId);
  } else if (op == "delete") {
    if (zone)
      zone->onDeleteRoomDone(code, roomId);
  }
}

void RoomClient::notice(const json& message) {
  auto l = notify_;
  if (!l)
    return;
  const std::string ev = field(message, "ev");
  const std::string roomId = field(message, "room");
  const std::string user = field(message, "user");
  const auto lobby = message.find("lobby");
  // The type is checked first because get<bool>() throws on anything else; an absent or odd
  // "lobby" reads as false.
  const bool inLobby = lobby != message.end() && lobby->is_boolean() && lobby->get<bool>();
  if (ev == "user_joined")
    l->onUserJoinedRoom(roomId, user);
  else if (ev == "user_left")
    l->onUserLeftRoom(roomId, user);
  else if (ev == "user_paused")
    l->onUserPaused(roomId, inLobby, user);
  else if (ev == "user_resumed")
    l->onUserResumed(roomId, inLobby, user);
  else if (ev == "chat")
    l->onChatReceived(field(message, "sender"), field(message, "text"));
  else if (ev == "move")
    l->onMoveCompleted({field(message, "sender"), field(message, "moveData"), field(message, "nextTurn"), roomId});
  else if (ev == "game_started")
    l->onGameStarted(field(message, "sender"), roomId, field(message, "nextTurn"));
}

} // namespace room

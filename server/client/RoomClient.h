#pragma once

#include "server/client/ClientTransport.h"
#include "server/client/RoomListeners.h"

#include <deque>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace room {

struct Credentials {
  std::string appKey;
  std::string secret;
};

// The game's client of the room service. Requests return at once; every answer and notice reaches the
// listeners from poll(), which the frame loop calls. While not connected, every request but connect, restore
// and disconnect is refused: its listener gets kConnectionError on the next poll and nothing is sent.
class RoomClient {
public:
  enum class Phase { Idle, Connecting, Open, Lost, Restoring };

  RoomClient(Credentials credentials, Connector connector);
  ~RoomClient();
  RoomClient(const RoomClient&) = delete;
  RoomClient& operator=(const RoomClient&) = delete;

  // Seconds the service keeps a dropped session for restore(); with 0 a drop ends the session.
  void setRecoveryAllowance(int seconds) { recoverySeconds_ = seconds; }
  void setConnectionListener(std::shared_ptr<ConnectionEvents> l) { connection_ = std::move(l); }
  void setRoomListener(std::shared_ptr<RoomEvents> l) { room_ = std::move(l); }
  void setZoneListener(std::shared_ptr<ZoneEvents> l) { zone_ = std::move(l); }
  void setNotifyListener(std::shared_ptr<NotifyEvents> l) { notify_ = std::move(l); }

  // Opens a connection under this user name; whatever was open or under way is dropped first.
  void connect(const std::string& user);
  // Reopens a connection lost while open, under the same user; kRestored or a failure code follows.
  void restore();
  // Closes the connection, or abandons one being opened or restored: no connection result follows.
  void disconnect();

  void joinRoomWithProperties(const nlohmann::json& props);
  // Asks for another room waiting with these properties without entering it (the answer names the first by id).
  void findRoomWithProperties(const nlohmann::json& props);
  void joinRoom(const std::string& roomId);
  void createTurnRoom(const std::string& name, const std::string& owner, int maxUsers, const nlohmann::json& props,
                      int turnTimeSeconds);
  void subscribeRoom(const std::string& roomId);
  void unsubscribeRoom(const std::string& roomId);
  void leaveRoom(const std::string& roomId);
  void deleteRoom(const std::string& roomId);
  // Over the limits (UTF-16 units) a chat or move is not sent and no answer follows.
  void sendChat(const std::string& text);
  void sendMove(const std::string& data);
  void startGame();
  void stopGame();
  void setNextTurn(const std::string& user);

  void poll();

  Phase phase() const { return phase_; }
  const std::string& user() const { return user_; }

private:
  void request(const std::string& op, nlohmann::json fields);
  void abandon();
  void handle(const TransportEvent& event);
  void handleFrame(const std::string& frame);
  void connectionResult(int code, const std::string& reason);
  void route(const std::string& op, int code, const std::string& roomId);
  void notice(const nlohmann::json& message);

  Credentials credentials_;
  Connector connector_;
  int recoverySeconds_ = 0;
  Phase phase_ = Phase::Idle;
  std::string user_;
  std::string token_;
  std::int64_t nextRid_ = 1;
  std::unique_ptr<ClientTransport> transport_;
  // Closed connections still flushing their last frames; their events are dropped.
  std::vector<std::unique_ptr<ClientTransport>> closing_;
  // Answers made on this side (refusals, the disconnection result), delivered on the next poll.
  std::deque<std::function<void()>> local_;
  std::shared_ptr<ConnectionEvents> connection_;
  std::shared_ptr<RoomEvents> room_;
  std::shared_ptr<ZoneEvents> zone_;
  std::shared_ptr<NotifyEvents> notify_;
};

} // namespace room

#pragma once

#include <string>

namespace room {

// A completed move as the service reports it; moveData is empty when the turn time ran out.
struct MoveEvent {
  std::string sender;
  std::string moveData;
  std::string nextTurn;
  std::string roomId;
};

// The four kinds of listener a RoomClient reports to. Each is called only from RoomClient::poll().
class ConnectionEvents {
public:
  virtual ~ConnectionEvents() = default;
  // Results of connect and restore: the codes of room::Code (0 connected, 8 restored, 9 lost but restorable...).
  virtual void onConnectDone(int code, const std::string& reason) {}
  virtual void onDisconnectDone(int code) {}
};

class RoomEvents {
public:
  virtual ~RoomEvents() = default;
  virtual void onJoinRoomDone(int code, const std::string& roomId) {}
  // Another room that waits with the properties asked for, not entered: its id, or kNotFound.
  virtual void onFindRoomDone(int code, const std::string& roomId) {}
  virtual void onSubscribeRoomDone(int code, const std::string& roomId) {}
  virtual void onUnsubscribeRoomDone(int code, const std::string& roomId) {}
  virtual void onLeaveRoomDone(int code, const std::string& roomId) {}
  virtual void onSendChatDone(int code) {}
  virtual void onSendMoveDone(int code) {}
  virtual void onStartGameDone(int code) {}
  virtual void onStopGameDone(int code) {}
  virtual void onSetNextTurnDone(int code) {}
};

class ZoneEvents {
public:
  virtual ~ZoneEvents() = default;
  virtual void onCreateRoomDone(int code, const std::string& roomId) {}
  virtual void onDeleteRoomDone(int code, const std::string& roomId) {}
};

class NotifyEvents {
public:
  virtual ~NotifyEvents() = default;
  virtual void onUserJoinedRoom(const std::string& roomId, const std::string& user) {}
  virtual void onUserLeftRoom(const std::string& roomId, const std::string& user) {}
  virtual void onUserPaused(const std::string& roomId, bool lobby, const std::string& user) {}
  virtual void onUserResumed(const std::string& roomId, bool lobby, const std::string& user) {}
  virtual void onChatReceived(const std::string& sender, const std::string& text) {}
  virtual void onMoveCompleted(const MoveEvent& move) {}
  virtual void onGameStarted(const std::string& sender, const std::string& roomId, const std::string& nextTurn) {}
};

} // namespace room

#pragma once

#include "server/client/RoomListeners.h"

#include <functional>
#include <string>

class AppWarp;

// Answers to the room search: turns each into the next request, or tells the match flow that our room waits
// (connectFunc) or that the opponent is in it (joinFunc).
class roomListener : public room::RoomEvents {
public:
  roomListener(AppWarp& link, std::function<void()> f1, std::function<void()> f2)
      : connectFunc(std::move(f1)), joinFunc(std::move(f2)), link_(link) {}

  std::function<void()> connectFunc;
  std::function<void()> joinFunc;

  void onJoinRoomDone(int code, const std::string& roomId) override;
  void onFindRoomDone(int code, const std::string& roomId) override;
  void onSubscribeRoomDone(int code, const std::string& roomId) override;
  void onLeaveRoomDone(int code, const std::string& roomId) override;

private:
  AppWarp& link_;
};

#pragma once

#include "server/client/RoomListeners.h"

#include <functional>
#include <string>

// Connection results of the current connection: keeps AppWarp::Connected and hands every result to the match flow.
class connectionListener : public room::ConnectionEvents {
public:
  explicit connectionListener(std::function<void(int, const std::string&)> f) : connectFunc(std::move(f)) {}

  std::function<void(int code, const std::string& userName)> connectFunc;

  void onConnectDone(int code, const std::string& reason) override;
  void onDisconnectDone(int code) override;
};

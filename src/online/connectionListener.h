#pragma once

#include "server/client/RoomListeners.h"

#include <functional>
#include <string>

class AppWarp;

// Connection results of the current connection: keeps the link's Connected and hands every result to the match
// flow.
class connectionListener : public room::ConnectionEvents {
public:
  connectionListener(AppWarp& link, std::function<void(int, const std::string&)> f)
      : connectFunc(std::move(f)), link_(link) {}

  std::function<void(int code, const std::string& userName)> connectFunc;

  void onConnectDone(int code, const std::string& reason) override;
  void onDisconnectDone(int code) override;

private:
  AppWarp& link_;
};

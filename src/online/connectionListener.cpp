#include "online/connectionListener.h"

#include "online/AppWarp.h"
#include "server/proto/Protocol.h"

void connectionListener::onConnectDone(int code, const std::string& reason) {
  AppWarp::Connected = code == room::kSuccess || code == room::kRestored;
  if (connectFunc)
    connectFunc(code, AppWarp::User);
}

void connectionListener::onDisconnectDone(int code) {
  AppWarp::Connected = false;
}

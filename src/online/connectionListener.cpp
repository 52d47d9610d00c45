/*
 * Stores whether the link is connected before passing the connect result on, so connectFunc
 * already sees the new state.
 */
#include "online/connectionListener.h"

#include "online/AppWarp.h"
#include "server/proto/Protocol.h"

void connectionListener::onConnectDone(int code, const std::string& reason) {
  link_.Connected = code == room::kSuccess || code == room::kRestored;
  if (connectFunc)
    connectFunc(code, link_.User);
}

void connectionListener::onDisconnectDone(int code) {
  link_.Connected = false;
}

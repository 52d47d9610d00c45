#include "online/zoneListener.h"

#include "online/AppWarp.h"

void zoneListener::onCreateRoomDone(int code, const std::string& roomId) {
  AppWarp::roomID = roomId;
  AppWarp::client->joinRoom(roomId);
}

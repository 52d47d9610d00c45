#include "online/zoneListener.h"

#include "online/AppWarp.h"

void zoneListener::onCreateRoomDone(int code, const std::string& roomId) {
  link_.roomID = roomId;
  link_.client->joinRoom(roomId);
}

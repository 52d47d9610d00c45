/*
 * Stores the new room's id before asking to join it, or reports a failed creation.
 */
#include "online/zoneListener.h"

#include "online/AppWarp.h"
#include "server/proto/Protocol.h"

void zoneListener::onCreateRoomDone(int code, const std::string& roomId) {
  if (code != room::kSuccess) {
    link_.searchFailed("room creation", code);
    return;
  }
  link_.roomID = roomId;
  link_.client->joinRoom(roomId);
}

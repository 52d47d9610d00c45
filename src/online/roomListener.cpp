#include "online/roomListener.h"

#include "engine/core/Trace.h"
#include "online/AppWarp.h"
#include "server/proto/Protocol.h"

void roomListener::onJoinRoomDone(int code, const std::string& roomId) {
  if (code == room::kNotFound) {
    // Only a search by properties creates a room: a failed join of the room just created stops the search
    // instead of creating another.
    if (link_.State != 1)
      return;
    link_.State = 3;
    link_.client->createTurnRoom("room", "admin", 2, link_.roomProperties(), 40);
  } else if (code == room::kSuccess) {
    if (link_.State == 1)
      link_.State = 2;
    link_.roomID = roomId;
    link_.client->subscribeRoom(roomId);
  }
}

void roomListener::onSubscribeRoomDone(int code, const std::string& roomId) {
  // Without the subscription no notice of the room would reach us: the search stops here.
  if (code != room::kSuccess) {
    engine::trace("Room subscription failed: " + std::to_string(code));
    return;
  }
  if (link_.State == 2) {
    if (joinFunc)
      joinFunc();
  } else if (connectFunc) {
    connectFunc();
  }
}

void roomListener::onLeaveRoomDone(int code, const std::string& roomId) {
  link_.client->unsubscribeRoom(link_.roomID);
}

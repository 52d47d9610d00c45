#include "online/roomListener.h"

#include "online/AppWarp.h"
#include "server/proto/Protocol.h"

void roomListener::onJoinRoomDone(int code, const std::string& roomId) {
  if (code == room::kSuccess) {
    if (link_.State == 1)
      link_.State = 2;
    link_.roomID = roomId;
    link_.client->subscribeRoom(roomId);
  } else if (code == room::kNotFound && link_.State == 1) {
    // Only a search by properties creates a room, so a failed join of a room never leads to another creation.
    link_.State = 3;
    link_.client->createTurnRoom("room", "admin", 2, link_.roomProperties(), 40);
  } else {
    link_.searchFailed("join", code);
  }
}

void roomListener::onFindRoomDone(int code, const std::string& roomId) {
  // Of two who each made a room at once, the one whose room sorts later moves to the other's; the other stays,
  // keeps the creator's part and starts the room game. A failed look changes nothing: the next one follows.
  if (code != room::kSuccess || link_.State != 3 || !link_.waitingAlone || !(roomId < link_.roomID))
    return;
  link_.waitingAlone = false;
  link_.State = 2;
  // Our room, empty once we are out, goes with our leaving.
  link_.client->leaveRoom(link_.roomID);
  link_.client->joinRoom(roomId);
}

void roomListener::onSubscribeRoomDone(int code, const std::string& roomId) {
  // Without the subscription no notice of the room would reach us.
  if (code != room::kSuccess) {
    link_.searchFailed("subscription", code);
    return;
  }
  if (link_.State == 2) {
    if (joinFunc)
      joinFunc();
    return;
  }
  link_.waitingAlone = true;
  if (connectFunc)
    connectFunc();
}

void roomListener::onLeaveRoomDone(int code, const std::string& roomId) {
  link_.client->unsubscribeRoom(link_.roomID);
}

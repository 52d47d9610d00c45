#pragma once

#include "server/client/RoomListeners.h"

#include <string>

// The answer to the room creation: the link enters the room it made.
class zoneListener : public room::ZoneEvents {
public:
  void onCreateRoomDone(int code, const std::string& roomId) override;
};

#pragma once

#include "server/client/RoomListeners.h"

#include <string>

class AppWarp;

// The answer to the room creation: the link enters the room it made, or the search fails.
class zoneListener : public room::ZoneEvents {
public:
  explicit zoneListener(AppWarp& link) : link_(link) {}

  void onCreateRoomDone(int code, const std::string& roomId) override;

private:
  AppWarp& link_;
};

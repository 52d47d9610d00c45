#pragma once

#include "server/client/ClientTransport.h"
#include "server/core/RoomCore.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace room {

class LocalTransport;

// The room service inside the process, on a clock that moves only when told: clients reach it through
// connector() and everything is deterministic. Requests are handled when sent; answers wait for the client's poll.
class LocalRoomService : public Outlet, public std::enable_shared_from_this<LocalRoomService> {
public:
  static std::shared_ptr<LocalRoomService> create(CoreOptions options);

  Connector connector();
  RoomCore& core() { return core_; }
  ManualClock& clock() { return clock_; }
  // Moves the clock and runs what fell due.
  void advance(std::int64_t ms);
  // Drops the user's connection without a disconnect request, as a lost network would.
  void sever(const std::string& user);

  void send(ConnId conn, const std::string& frame) override;
  void close(ConnId conn) override;

private:
  friend class LocalTransport;
  explicit LocalRoomService(CoreOptions options);

  ManualClock clock_;
  RoomCore core_;
  std::unordered_map<ConnId, LocalTransport*> links_;
};

} // namespace room

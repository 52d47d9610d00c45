#pragma once

#include "server/core/RoomCore.h"

#include <boost/asio/io_context.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace room {

struct ServerSettings {
  std::string address = "127.0.0.1";
  std::uint16_t port = 0;
  std::size_t maxConnections = 8192;
  // A silent connection is pinged at half this and dropped (a loss, so the user may recover) at its end.
  std::chrono::seconds idleTimeout{8};
  // Frames above the core's cap still get an answer; only frames beyond this close the connection.
  std::size_t hardFrameLimit = 65536;
  // A client that stops reading is dropped before its backlog grows without bound.
  std::size_t writeQueueCap = 1024;
  std::chrono::milliseconds tickInterval{50};
};

// The WebSocket front of the room service on one io_context: every frame is handed to the core, which runs it to
// its end before the next is read.
class WebSocketServer {
public:
  WebSocketServer(boost::asio::io_context& io, ServerSettings settings, CoreOptions options, Clock& clock,
                  RoomCore::Log log = {});
  ~WebSocketServer();

  // Binds and starts accepting; throws when the address cannot be bound.
  void start();
  // Stops accepting and closes every connection; io.run() returns once they are gone.
  void stop();
  std::uint16_t port() const;
  RoomCore& core();
  // Drops the user's socket without a disconnect request, as a lost network would.
  void sever(const std::string& user);

  struct Impl;

private:
  std::shared_ptr<Impl> impl_;
};

} // namespace room

#pragma once

#include "server/core/RoomCore.h"
#include "server/proto/Protocol.h"

#include <boost/asio/io_context.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace room {

struct ServerSettings {
  std::string address = "127.0.0.1";
  std::uint16_t port = 0;
  // Every open socket counts, so the core's 10000 sessions fit with room for connections still opening.
  std::size_t maxConnections = 10240;
  // One address cannot take the service's seats: players behind one router still fit.
  std::size_t maxPerAddress = 32;
  // Connections turned away past a limit that still get a WebSocket, to hear code 11 for their first request;
  // beyond these, and for a second one from the same address, the socket is just closed.
  std::size_t refusalSlots = 64;
  std::chrono::seconds handshakeTimeout{5};
  std::chrono::seconds refusalTimeout{2};
  // A silent connection is pinged at half this and dropped (a loss, so the user may recover) at its end.
  std::chrono::seconds idleTimeout{8};
  // Frames a little above the core's cap still get an answer; once a frame grows beyond this its connection is read
  // no more, so a frame that will be refused costs little more to read than an honest one.
  std::size_t hardFrameLimit = kFrameCap + 1024;
  // Such a connection is dropped after this: a client sending large frames back to back waits, instead of coming
  // back at once on a new connection that costs the service a handshake each time.
  std::chrono::seconds oversizeHold{2};
  // A client that stops reading is dropped before its backlog grows without bound.
  std::size_t writeQueueCap = 1024;
  std::chrono::milliseconds tickInterval{50};
  // Refusals are logged once when they start and summed up once this long after the last.
  std::chrono::seconds refusalQuiet{5};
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

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace room {

struct TransportEvent {
  enum class Kind { Opened, Frame, Closed };
  Kind kind;
  std::string text;
};

// One connection to the service, driven only by poll(): a WebSocket, or a link into an in-process core.
class ClientTransport {
public:
  virtual ~ClientTransport() = default;
  virtual void open() = 0;
  // Frames sent before the connection is open wait for it.
  virtual void send(std::string frame) = 0;
  // Sends what is queued, then closes; reports nothing more.
  virtual void close() = 0;
  // Runs the connection's pending work and appends what happened since the last poll.
  virtual void poll(std::vector<TransportEvent>& events) = 0;
  // Closed and done with; it may be destroyed.
  virtual bool finished() const = 0;
};

// Makes a fresh transport for each connection and each restoration.
using Connector = std::function<std::unique_ptr<ClientTransport>()>;

Connector webSocketConnector(std::string host, std::uint16_t port);

} // namespace room

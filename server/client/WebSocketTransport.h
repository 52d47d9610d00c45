#pragma once

#include "server/client/ClientTransport.h"

#include <cstdint>
#include <memory>
#include <string>

namespace room {

// A WebSocket connection with its own I/O context, which runs only inside poll(): nothing happens between polls,
// so every result reaches the game on its own thread.
class WebSocketTransport : public ClientTransport {
public:
  WebSocketTransport(std::string host, std::uint16_t port);
  ~WebSocketTransport() override;

  void open() override;
  void send(std::string frame) override;
  void close() override;
  void poll(std::vector<TransportEvent>& events) override;
  bool finished() const override;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace room

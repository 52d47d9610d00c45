#pragma once

// What the room benches share: roomd's arguments, the requests of a session, and a WebSocket link to roomd on an
// io_context of the bench's own.
#include "server/proto/Auth.h"
#include "server/proto/BuildSettings.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace roombench {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using nlohmann::json;

// Every client comes from 127.0.0.1 here.
inline std::vector<std::string> roomdArgs() {
  return {"--seed", "1", "--rate", "200", "--max-per-address", "4096"};
}

inline json connectRequest(const std::string& user) {
  const auto ts =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  return {{"op", "connect"},
          {"user", user},
          {"key", room::buildAppKey()},
          {"ts", ts},
          {"proof", room::connectProof(room::buildSecret(), room::buildAppKey(), user, ts)},
          {"recovery", 10}};
}

inline json createRoomRequest(const json& props) {
  return {{"op", "create_room"}, {"name", "room"}, {"owner", "admin"},
          {"maxUsers", 2},       {"props", props}, {"turnTime", 40}};
}

// One WebSocket to roomd: frames go out in order, every frame that comes in goes to onFrame, and onClosed tells
// once that the socket failed or was closed. The owner outlives the link's handlers (it is kept until io stops).
class Link : public std::enable_shared_from_this<Link> {
public:
  explicit Link(asio::io_context& io) : ws_(io) {}

  std::function<void()> onOpen;
  std::function<void(const std::string&)> onFrame;
  // Everything sent has gone out.
  std::function<void()> onDrained;
  std::function<void()> onClosed;

  void open(const tcp::endpoint& endpoint) {
    beast::get_lowest_layer(ws_).async_connect(endpoint, [self = shared_from_this()](beast::error_code ec) {
      if (ec)
        return self->closed();
      beast::error_code ignored;
      beast::get_lowest_layer(self->ws_).socket().set_option(tcp::no_delay(true), ignored);
      self->ws_.async_handshake("127.0.0.1", "/", [self](beast::error_code ec) {
        if (ec)
          return self->closed();
        self->read();
        if (self->onOpen)
          self->onOpen();
      });
    });
  }
  void send(std::string frame) {
    outbox_.push_back(std::move(frame));
    flush();
  }

private:
  void flush() {
    if (writing_ || outbox_.empty())
      return;
    writing_ = true;
    ws_.async_write(asio::buffer(outbox_.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
      self->writing_ = false;
      if (ec)
        return self->closed();
      self->outbox_.pop_front();
      if (self->outbox_.empty() && self->onDrained)
        self->onDrained();
      self->flush();
    });
  }
  void read() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec)
        return self->closed();
      const std::string frame = beast::buffers_to_string(self->buffer_.data());
      self->buffer_.consume(self->buffer_.size());
      if (self->onFrame)
        self->onFrame(frame);
      self->read();
    });
  }
  void closed() {
    if (closed_)
      return;
    closed_ = true;
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().close(ignored);
    if (onClosed)
      onClosed();
  }

  websocket::stream<beast::tcp_stream> ws_;
  beast::flat_buffer buffer_;
  std::deque<std::string> outbox_;
  bool writing_ = false;
  bool closed_ = false;
};

} // namespace roombench

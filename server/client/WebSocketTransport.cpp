/*
 * Carries text frames over one WebSocket without a thread of its own: handlers run only when the
 * I/O context is polled. open() chains resolve, connect and handshake; then a read loop turns
 * messages into events, while flush() drains the outbox one frame at a time. The events gather in
 * a list that poll() hands to the caller. After close() the owner must go on polling until
 * finished() holds, so that queued frames and the closing handshake can go out.
 */
#include "server/client/WebSocketTransport.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>

namespace room {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {
constexpr auto kConnectTimeout = std::chrono::seconds(5);
// The service pings an idle connection; a silent service is taken for gone after this.
constexpr auto kIdleTimeout = std::chrono::seconds(20);
constexpr std::size_t kReadLimit = 1 << 20;
} // namespace

struct WebSocketTransport::Impl {
  Impl(std::string h, std::uint16_t p) : host(std::move(h)), port(std::to_string(p)) {}

  void open() {
    resolver.async_resolve(host, port, [this](beast::error_code ec, tcp::resolver::results_type results) {
      if (ec)
        return fail();
      beast::get_lowest_layer(ws).expires_after(kConnectTimeout);
      beast::get_lowest_layer(ws).async_connect(results, [this](beast::error_code ec, const tcp::endpoint&) {
        if (ec)
          return fail();
        // The WebSocket layer keeps its own timers from here on, so the socket's connect deadline
        // has to be lifted first.
        beast::get_lowest_layer(ws).expires_never();
        // Frames are small and often sent back to back: Nagle's algorithm would hold the second for an ACK.
        beast::error_code ignored;
        beast::get_lowest_layer(ws).socket().set_option(tcp::no_delay(true), ignored);
        websocket::stream_base::timeout timeout{kConnectTimeout, kIdleTimeout, true};
        ws.set_option(timeout);
        ws.read_message_max(kReadLimit);
        ws.async_handshake(host, "/", [this](beast::error_code ec) {
          if (ec)
            return fail();
          opened = true;
          events.push_back({TransportEvent::Kind::Opened, {}});
          read();
          flush();
        });
      });
    });
  }

  void read() {
    ws.async_read(buffer, [this](beast::error_code ec, std::size_t) {
      if (ec)
        return fail();
      events.push_back({TransportEvent::Kind::Frame, beast::buffers_to_string(buffer.data())});
      buffer.consume(buffer.size());
      read();
    });
  }

  void flush() {
    // The stream allows one write at a time: frames sent meanwhile wait in the outbox, and the
    // write handler calls back here for the next.
    if (!opened || writing || done)
      return;
    if (outbox.empty()) {
      if (closing)
        shutdown();
      return;
    }
    writing = true;
    ws.text(true);
    // The buffer only points at the frame, so the frame stays in front until written; push_back on
    // a deque keeps that reference valid.
    ws.async_write(asio::buffer(outbox.front()), [this](beast::error_code ec, std::size_t) {
      writing = false;
      if (ec)
        return fail();
      outbox.pop_front();
      flush();
    });
  }

  void shutdown() {
    done = true;
    ws.async_close(websocket::close_code::normal, [this](beast::error_code) { drop(); });
  }

  void drop() {
    beast::error_code ignored;
    resolver.cancel();
    beast::get_lowest_layer(ws).socket().close(ignored);
  }

  void fail() {
    // Closed is reported at most once, and not at all after close().
    if (!closing && !failed)
      events.push_back({TransportEvent::Kind::Closed, {}});
    failed = true;
    done = true;
    drop();
  }

  asio::io_context io;
  tcp::resolver resolver{io};
  websocket::stream<beast::tcp_stream> ws{io};
  beast::flat_buffer buffer;
  std::deque<std::string> outbox;
  std::vector<TransportEvent> events;
  std::string host;
  std::string port;
  bool opened = false;
  bool writing = false;
  bool closing = false;
  bool done = false;
  bool failed = false;
};

WebSocketTransport::WebSocketTransport(std::string host, std::uint16_t port)
    : impl_(std::make_unique<Impl>(std::move(host), port)) {}

WebSocketTransport::~WebSocketTransport() {
  // Dropping the socket leaves cancelled handlers that point at this Impl; the restart and poll
  // run them while it still exists.
  impl_->closing = true;
  impl_->drop();
  impl_->io.restart();
  impl_->io.poll();
}

void WebSocketTransport::open() {
  impl_->open();
}

void WebSocketTransport::send(std::string frame) {
  impl_->outbox.push_back(std::move(frame));
  impl_->flush();
}

void WebSocketTransport::close() {
  if (impl_->closing)
    return;
  impl_->closing = true;
  if (impl_->opened)
    impl_->flush();
  else
    impl_->drop();
}

void WebSocketTransport::poll(std::vector<TransportEvent>& events) {
  // A context that ran out of work stays stopped until restarted, and polling it would run
  // nothing.
  if (impl_->io.stopped())
    impl_->io.restart();
  impl_->io.poll();
  for (auto& e : impl_->events)
    events.push_back(std::move(e));
  impl_->events.clear();
}

bool WebSocketTransport::finished() const {
  return impl_->closing && impl_->io.stopped();
}

Connector webSocketConnector(std::string host, std::uint16_t port) {
  return [host = std::move(host), port] { return std::make_unique<WebSocketTransport>(host, port); };
}

} // namespace room

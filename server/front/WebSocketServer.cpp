#include "server/front/WebSocketServer.h"

#include "server/proto/Protocol.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http/field.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace room {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

class Connection;

// Sockets whose peer was just turned away: whatever it sent is read off first, so the close is a clean FIN and not
// a reset that leaves the client guessing.
void closeCleanly(tcp::socket& socket) {
  beast::error_code ignored;
  socket.non_blocking(true, ignored);
  char sink[4096];
  while (socket.read_some(asio::buffer(sink), ignored) > 0 && !ignored) {
  }
  socket.shutdown(tcp::socket::shutdown_both, ignored);
  socket.close(ignored);
}

} // namespace

struct WebSocketServer::Impl : Outlet, std::enable_shared_from_this<WebSocketServer::Impl> {
  Impl(asio::io_context& io, ServerSettings s, CoreOptions options, Clock& clock, RoomCore::Log log)
      : io(io), settings(std::move(s)), core(std::move(options), clock, *this, log), log(std::move(log)), acceptor(io),
        ticker(io), acceptPause(io) {}

  void send(ConnId conn, const std::string& frame) override;
  void close(ConnId conn) override;
  void accept();
  void admit(tcp::socket socket);
  void refused(const std::string& why);
  void tick();
  void lost(ConnId conn);
  void released(const std::string& address, bool refusal);
  void note(const std::string& line) const {
    if (log)
      log(line);
  }

  asio::io_context& io;
  ServerSettings settings;
  RoomCore core;
  RoomCore::Log log;
  tcp::acceptor acceptor;
  asio::steady_timer ticker;
  asio::steady_timer acceptPause;
  std::unordered_map<ConnId, std::shared_ptr<Connection>> connections;
  // Open sockets in all and by address, counted from accept to close, handshake or not.
  std::size_t accepted = 0;
  std::unordered_map<std::string, std::size_t> perAddress;
  std::size_t refusing = 0;
  std::unordered_set<std::string> refusingFrom;
  // The current burst of refusals: counts by reason and when the last came.
  std::map<std::string, std::size_t> refusals;
  std::chrono::steady_clock::time_point lastRefusal;
  bool stopping = false;
};

namespace {

class Connection : public std::enable_shared_from_this<Connection> {
public:
  // With a refusal, the connection answers its first request with code 11 and that reason, then closes.
  Connection(tcp::socket socket, std::shared_ptr<WebSocketServer::Impl> server, std::string address,
             std::string refusal = {})
      : ws_(std::move(socket)), deadline_(ws_.get_executor()), server_(std::move(server)), address_(std::move(address)),
        refusal_(std::move(refusal)) {}

  void start() {
    const auto& settings = server_->settings;
    ws_.set_option(websocket::stream_base::timeout{settings.handshakeTimeout, settings.idleTimeout, true});
    ws_.set_option(websocket::stream_base::decorator(
        [](websocket::response_type& response) { response.set(beast::http::field::server, "roomd"); }));
    // Frames are measured as they are read (see read()), so a frame past the limit is never read whole.
    ws_.read_message_max(0);
    frameLimit_ = refusing() ? kFrameCap : settings.hardFrameLimit;
    if (refusing()) {
      deadline_.expires_after(settings.refusalTimeout);
      deadline_.async_wait([self = shared_from_this()](beast::error_code ec) {
        if (!ec)
          self->abort();
      });
    }
    ws_.async_accept([self = shared_from_this()](beast::error_code ec) {
      if (ec || self->server_->stopping)
        return self->finish();
      if (!self->refusing()) {
        self->id_ = self->server_->core.open(self->address_);
        self->server_->connections[self->id_] = self;
      }
      self->read();
    });
  }

  void send(const std::string& frame) {
    if (closing_)
      return;
    if (outbox_.size() >= server_->settings.writeQueueCap) {
      abort();
      return;
    }
    outbox_.push_back(frame);
    flush();
  }

  // Graceful: what is queued goes out, then the close handshake.
  void close() {
    closing_ = true;
    flush();
  }

  // Abrupt: the socket goes at once; the read that fails reports the loss.
  void abort() {
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().close(ignored);
  }

  // The service stops: nothing of this connection may keep it waiting, not even a connection held unread.
  void stop() {
    deadline_.cancel();
    abort();
  }

private:
  bool refusing() const { return !refusal_.empty(); }

  // A frame is read a piece at a time, and one that grows past the limit is cut off where it stands: the connection
  // is read no more and dropped a while later. Reading the rest, or letting the client come straight back, would
  // cost the service as much again for every such frame a client sends.
  void read() {
    ws_.async_read_some(buffer_, frameLimit_ + 1 - buffer_.size(),
                        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onRead(ec); });
  }

  void onRead(beast::error_code ec) {
    if (ec)
      return finish();
    if (buffer_.size() > frameLimit_)
      return hold();
    if (!ws_.is_message_done())
      return read();
    const std::string frame = beast::buffers_to_string(buffer_.data());
    buffer_.consume(buffer_.size());
    if (refusing()) {
      send(RoomCore::refusal(frame, kLimit, refusal_));
      return close();
    }
    if (!closing_)
      server_->core.receive(id_, frame);
    read();
  }

  void hold() {
    closing_ = true;
    // The core hears of the loss at once: notices for the session are queued for its recovery, not sent to a
    // connection that is no longer served.
    if (id_)
      server_->core.lost(id_);
    deadline_.expires_after(server_->settings.oversizeHold);
    deadline_.async_wait([self = shared_from_this()](beast::error_code ec) {
      if (!ec)
        self->finish();
    });
  }

  void flush() {
    if (writing_ || finished_)
      return;
    if (outbox_.empty()) {
      if (closing_ && !closeSent_) {
        closeSent_ = true;
        ws_.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code) {
          self->abort();
          if (self->refusing())
            self->finish();
        });
      }
      return;
    }
    writing_ = true;
    ws_.text(true);
    ws_.async_write(asio::buffer(outbox_.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
      self->writing_ = false;
      if (ec)
        return self->finish();
      self->outbox_.pop_front();
      self->flush();
    });
  }

  void finish() {
    if (finished_)
      return;
    finished_ = true;
    abort();
    deadline_.cancel();
    server_->released(address_, refusing());
    if (id_)
      server_->lost(id_);
  }

  websocket::stream<beast::tcp_stream> ws_;
  asio::steady_timer deadline_;
  std::shared_ptr<WebSocketServer::Impl> server_;
  std::string address_;
  std::string refusal_;
  beast::flat_buffer buffer_;
  std::size_t frameLimit_ = 0;
  std::deque<std::string> outbox_;
  ConnId id_ = 0;
  bool writing_ = false;
  bool closing_ = false;
  bool closeSent_ = false;
  bool finished_ = false;
};

} // namespace

void WebSocketServer::Impl::send(ConnId conn, const std::string& frame) {
  if (auto it = connections.find(conn); it != connections.end())
    it->second->send(frame);
}

void WebSocketServer::Impl::close(ConnId conn) {
  auto it = connections.find(conn);
  if (it == connections.end())
    return;
  auto c = it->second;
  connections.erase(it);
  c->close();
}

void WebSocketServer::Impl::lost(ConnId conn) {
  if (connections.erase(conn))
    core.lost(conn);
}

void WebSocketServer::Impl::released(const std::string& address, bool refusal) {
  if (refusal) {
    --refusing;
    refusingFrom.erase(address);
    return;
  }
  --accepted;
  if (auto it = perAddress.find(address); it != perAddress.end() && --it->second == 0)
    perAddress.erase(it);
}

void WebSocketServer::Impl::accept() {
  acceptor.async_accept([self = shared_from_this()](beast::error_code ec, tcp::socket socket) {
    if (self->stopping)
      return;
    if (ec) {
      // Out of file descriptors or memory: retrying at once would spin; the sockets waiting are taken a bit later.
      self->refused(ec.message());
      self->acceptPause.expires_after(std::chrono::milliseconds(100));
      self->acceptPause.async_wait([self](beast::error_code ec) {
        if (!ec && !self->stopping)
          self->accept();
      });
      return;
    }
    self->admit(std::move(socket));
    self->accept();
  });
}

// The limits are checked before the socket costs more than its descriptor: no WebSocket, no buffers.
void WebSocketServer::Impl::admit(tcp::socket socket) {
  beast::error_code ec;
  const auto remote = socket.remote_endpoint(ec);
  if (ec)
    return closeCleanly(socket);
  // Small frames answer one another; Nagle's algorithm would hold each notice that follows an answer.
  socket.set_option(tcp::no_delay(true), ec);
  const std::string address = remote.address().to_string();
  const char* why = accepted >= settings.maxConnections             ? "service full"
                    : perAddress[address] >= settings.maxPerAddress ? "too many connections from one address"
                                                                    : nullptr;
  if (!why) {
    ++accepted;
    ++perAddress[address];
    std::make_shared<Connection>(std::move(socket), shared_from_this(), address)->start();
    return;
  }
  if (perAddress[address] == 0)
    perAddress.erase(address);
  refused(why);
  if (refusing < settings.refusalSlots && refusingFrom.insert(address).second) {
    ++refusing;
    std::make_shared<Connection>(std::move(socket), shared_from_this(), address, why)->start();
  } else {
    closeCleanly(socket);
  }
}

void WebSocketServer::Impl::refused(const std::string& why) {
  if (refusals.empty())
    note("refusing connections: " + why + " (at most " + std::to_string(settings.maxConnections) + " in all, " +
         std::to_string(settings.maxPerAddress) + " from one address)");
  ++refusals[why];
  lastRefusal = std::chrono::steady_clock::now();
}

void WebSocketServer::Impl::tick() {
  ticker.expires_after(settings.tickInterval);
  ticker.async_wait([self = shared_from_this()](beast::error_code ec) {
    if (ec || self->stopping)
      return;
    self->core.tick();
    if (!self->refusals.empty() &&
        std::chrono::steady_clock::now() - self->lastRefusal >= self->settings.refusalQuiet) {
      std::string line = "refused";
      for (const auto& [why, count] : self->refusals)
        line += " " + std::to_string(count) + " (" + why + ")";
      self->note(line);
      self->refusals.clear();
    }
    self->tick();
  });
}

WebSocketServer::WebSocketServer(asio::io_context& io, ServerSettings settings, CoreOptions options, Clock& clock,
                                 RoomCore::Log log)
    : impl_(std::make_shared<Impl>(io, std::move(settings), std::move(options), clock, std::move(log))) {}

WebSocketServer::~WebSocketServer() {
  stop();
}

void WebSocketServer::start() {
  const tcp::endpoint endpoint(asio::ip::make_address(impl_->settings.address), impl_->settings.port);
  impl_->acceptor.open(endpoint.protocol());
  impl_->acceptor.set_option(asio::socket_base::reuse_address(true));
  impl_->acceptor.bind(endpoint);
  impl_->acceptor.listen(asio::socket_base::max_listen_connections);
  impl_->accept();
  impl_->tick();
}

void WebSocketServer::stop() {
  if (impl_->stopping)
    return;
  impl_->stopping = true;
  beast::error_code ignored;
  impl_->acceptor.close(ignored);
  impl_->ticker.cancel();
  impl_->acceptPause.cancel();
  auto connections = std::move(impl_->connections);
  impl_->connections.clear();
  for (auto& [id, c] : connections)
    c->stop();
}

std::uint16_t WebSocketServer::port() const {
  return impl_->acceptor.local_endpoint().port();
}

RoomCore& WebSocketServer::core() {
  return impl_->core;
}

void WebSocketServer::sever(const std::string& user) {
  if (const auto conn = impl_->core.connectionOf(user))
    if (auto it = impl_->connections.find(*conn); it != impl_->connections.end())
      it->second->abort();
}

} // namespace room

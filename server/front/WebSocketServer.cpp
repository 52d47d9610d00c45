#include "server/front/WebSocketServer.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <unordered_map>

namespace room {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

class Connection;

} // namespace

struct WebSocketServer::Impl : Outlet, std::enable_shared_from_this<WebSocketServer::Impl> {
  Impl(asio::io_context& io, ServerSettings s, CoreOptions options, Clock& clock, RoomCore::Log log)
      : io(io), settings(std::move(s)), core(std::move(options), clock, *this, log), log(std::move(log)), acceptor(io),
        ticker(io) {}

  void send(ConnId conn, const std::string& frame) override;
  void close(ConnId conn) override;
  void accept();
  void tick();
  void lost(ConnId conn);

  asio::io_context& io;
  ServerSettings settings;
  RoomCore core;
  RoomCore::Log log;
  tcp::acceptor acceptor;
  asio::steady_timer ticker;
  std::unordered_map<ConnId, std::shared_ptr<Connection>> connections;
  std::size_t accepted = 0;
  bool stopping = false;
};

namespace {

class Connection : public std::enable_shared_from_this<Connection> {
public:
  Connection(tcp::socket socket, std::shared_ptr<WebSocketServer::Impl> server)
      : ws_(std::move(socket)), server_(std::move(server)) {}

  void start() {
    websocket::stream_base::timeout timeout{std::chrono::seconds(10), server_->settings.idleTimeout, true};
    ws_.set_option(timeout);
    ws_.read_message_max(server_->settings.hardFrameLimit);
    ws_.async_accept([self = shared_from_this()](beast::error_code ec) {
      if (ec || self->server_->stopping)
        return self->finish();
      self->id_ = self->server_->core.open();
      self->server_->connections[self->id_] = self;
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

  ConnId id() const { return id_; }

private:
  void read() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec)
        return self->finish();
      const std::string frame = beast::buffers_to_string(self->buffer_.data());
      self->buffer_.consume(self->buffer_.size());
      if (!self->closing_)
        self->server_->core.receive(self->id_, frame);
      self->read();
    });
  }

  void flush() {
    if (writing_ || finished_)
      return;
    if (outbox_.empty()) {
      if (closing_ && !closeSent_) {
        closeSent_ = true;
        ws_.async_close(websocket::close_code::normal,
                        [self = shared_from_this()](beast::error_code) { self->abort(); });
      }
      return;
    }
    writing_ = true;
    ws_.text(true);
    ws_.async_write(asio::buffer(outbox_.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
      self->writing_ = false;
      if (ec)
        return self->abort();
      self->outbox_.pop_front();
      self->flush();
    });
  }

  void finish() {
    if (finished_)
      return;
    finished_ = true;
    abort();
    --server_->accepted;
    if (id_)
      server_->lost(id_);
  }

  websocket::stream<beast::tcp_stream> ws_;
  std::shared_ptr<WebSocketServer::Impl> server_;
  beast::flat_buffer buffer_;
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

void WebSocketServer::Impl::accept() {
  acceptor.async_accept([self = shared_from_this()](beast::error_code ec, tcp::socket socket) {
    if (self->stopping)
      return;
    if (!ec) {
      if (self->accepted >= self->settings.maxConnections) {
        beast::error_code ignored;
        socket.close(ignored);
      } else {
        ++self->accepted;
        std::make_shared<Connection>(std::move(socket), self)->start();
      }
    }
    self->accept();
  });
}

void WebSocketServer::Impl::tick() {
  ticker.expires_after(settings.tickInterval);
  ticker.async_wait([self = shared_from_this()](beast::error_code ec) {
    if (ec || self->stopping)
      return;
    self->core.tick();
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
  auto connections = std::move(impl_->connections);
  impl_->connections.clear();
  for (auto& [id, c] : connections)
    c->abort();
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

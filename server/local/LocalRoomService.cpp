/*
 * Joins clients to a room core in the same process by direct calls, with no socket between them. A
 * transport's send runs the core at once; what the core answers travels through the service's
 * links_ table into that transport's inbox, where it waits for poll. The transport holds the
 * service weakly, and takes itself out of links_ before it dies, as the table keeps plain
 * pointers.
 */
#include "server/local/LocalRoomService.h"

#include <deque>

namespace room {

class LocalTransport : public ClientTransport {
public:
  explicit LocalTransport(std::weak_ptr<LocalRoomService> service) : service_(std::move(service)) {}
  ~LocalTransport() override { detach(); }

  void open() override {
    if (auto s = service_.lock()) {
      conn_ = s->core().open();
      // The core's send finds no link until this entry exists, so Opened is the first event in the
      // inbox.
      s->links_[conn_] = this;
      inbox_.push_back({TransportEvent::Kind::Opened, {}});
    } else {
      inbox_.push_back({TransportEvent::Kind::Closed, {}});
    }
  }

  void send(std::string frame) override {
    if (auto s = service_.lock(); s && conn_)
      s->core().receive(conn_, frame);
  }

  void close() override {
    // From here poll hands out nothing more, not even events already waiting.
    closing_ = true;
    if (auto s = service_.lock(); s && conn_)
      s->core().lost(conn_);
    detach();
  }

  void poll(std::vector<TransportEvent>& events) override {
    if (!closing_)
      events.insert(events.end(), inbox_.begin(), inbox_.end());
    inbox_.clear();
  }

  bool finished() const override { return closing_; }

  void deliver(const std::string& frame) { inbox_.push_back({TransportEvent::Kind::Frame, frame}); }

  // Unlike close(), this leaves closing_ false, so the next poll still hands over the waiting
  // frames and then Closed.
  void cut() {
    inbox_.push_back({TransportEvent::Kind::Closed, {}});
    detach();
  }

private:
  void detach() {
    if (auto s = service_.lock(); s && conn_)
      s->links_.erase(conn_);
    // Zero means no connection: later sends and a second detach do nothing.
    conn_ = 0;
  }

  std::weak_ptr<LocalRoomService> service_;
  ConnId conn_ = 0;
  bool closing_ = false;
  std::deque<TransportEvent> inbox_;
};

std::shared_ptr<LocalRoomService> LocalRoomService::create(CoreOptions options) {
  return std::shared_ptr<LocalRoomService>(new LocalRoomService(std::move(options)));
}

LocalRoomService::LocalRoomService(CoreOptions options) : core_(std::move(options), clock_, *this) {}

Connector LocalRoomService::connector() {
  return [service = weak_from_this()] { return std::make_unique<LocalTransport>(service); };
}

void LocalRoomService::advance(std::int64_t ms) {
  clock_.advance(ms);
  core_.tick();
}

void LocalRoomService::sever(const std::string& user) {
  const auto conn = core_.connectionOf(user);
  if (!conn)
    return;
  auto it = links_.find(*conn);
  core_.lost(*conn);
  if (it != links_.end())
    it->second->cut();
}

void LocalRoomService::send(ConnId conn, const std::string& frame) {
  if (auto it = links_.find(conn); it != links_.end())
    it->second->deliver(frame);
}

void LocalRoomService::close(ConnId conn) {
  if (auto it = links_.find(conn); it != links_.end())
    it->second->cut();
}

} // namespace room

#pragma once

#include "server/core/Clock.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace room {

using ConnId = std::uint64_t;

// Where the core's frames go: the socket front, or an in-process link.
class Outlet {
public:
  virtual ~Outlet() = default;
  virtual void send(ConnId conn, const std::string& frame) = 0;
  // Closes the connection once what was sent to it has gone out. The core has forgotten it already.
  virtual void close(ConnId conn) = 0;
};

enum class FirstTurn { Random, Creator, Joiner };

struct CoreOptions {
  std::string appKey;
  std::string secret;
  std::int64_t proofWindowSeconds = 300;
  FirstTurn firstTurn = FirstTurn::Random;
  std::uint64_t seed = std::random_device{}();
  std::size_t maxRooms = 5000;
  std::size_t maxSessions = 10000;
  double requestsPerSecond = 40;
  double requestBurst = 80;
  std::size_t frameCap = 8192;
  // A created room that nobody has entered is dropped after this, long after its creator's join could arrive.
  std::int64_t emptyRoomGraceMs = 30000;
  // A longer allowance a client asks for is cut to this: a paused turn clock must not stall the opponent for long.
  int maxRecoverySeconds = 60;
  // A connection that has opened no session by then is closed, so idle sockets cannot hold the service's seats.
  std::int64_t loginDeadlineMs = 10000;
  // Failed connection proofs allowed from one address in a burst, and how fast that allowance comes back.
  double failedProofBurst = 10;
  std::int64_t failedProofRefillMs = 2000;
  // Notices kept for a paused user; beyond this its session ends, so nothing it missed is silently dropped.
  std::size_t queuedNoticeCap = 256;
  // Rooms a session may have made that nobody has entered yet; a player's own room is entered at once.
  std::size_t emptyRoomsPerSession = 3;
};

// The room service without its sockets: sessions, rooms, turns and timers, driven by frames, losses and ticks.
// Every call runs to its end before the next; it never blocks and never reads the clock but through Clock.
class RoomCore {
public:
  using Log = std::function<void(std::string_view)>;

  RoomCore(CoreOptions options, Clock& clock, Outlet& outlet, Log log = {});

  // A new connection; peer names where it comes from (its address), so failed proofs are counted per place.
  ConnId open(std::string peer = {});
  // The answer refusing a frame with this code, naming its request when the frame can be read as one. For the front,
  // which turns connections away past its limits without handing them to the core.
  static std::string refusal(std::string_view frame, int code, std::string_view reason);
  void receive(ConnId conn, std::string_view frame);
  // The connection dropped without a disconnect request.
  void lost(ConnId conn);
  // Runs what is due: recovery allowances, turn times, unentered rooms.
  void tick();

  struct RoomView {
    std::string id;
    std::vector<std::string> occupants;
    std::vector<std::string> subscribers;
    bool started = false;
    std::string turnHolder;
  };
  std::size_t roomCount() const { return rooms_.size(); }
  std::size_t sessionCount() const { return users_.size(); }
  std::optional<RoomView> room(const std::string& id) const;
  std::optional<ConnId> connectionOf(const std::string& user) const;

private:
  struct Bucket {
    double tokens = 0;
    std::int64_t refilledMs = 0;
  };
  struct Conn {
    std::string user;
    std::string peer;
    Bucket requests;
  };
  struct User {
    std::string name;
    std::string token;
    ConnId conn = 0;
    bool paused = false;
    std::int64_t allowanceMs = 0;
    std::int64_t expiresMs = 0;
    std::deque<std::string> queued;
    // More notices came than the queue holds; the session ends once the request at hand is done.
    bool overflowed = false;
    std::uint64_t room = 0;
    // Rooms it made, by creation order, that may still be empty.
    std::vector<std::uint64_t> emptyRooms;
  };
  struct Room {
    std::string id;
    std::string name;
    std::string owner;
    std::string propsKey;
    std::int64_t turnTimeMs = 0;
    std::int64_t createdMs = 0;
    std::vector<std::string> occupants;
    std::vector<std::string> subscribers;
    bool started = false;
    std::string holder;
    bool suspended = false;
    std::int64_t turnDueMs = 0;
    std::int64_t turnLeftMs = 0;
  };
  struct Request {
    ConnId conn;
    std::string op;
    nlohmann::json rid;
    const nlohmann::json& body;
  };
  using Handler = void (RoomCore::*)(const Request&);
  static const std::pair<std::string_view, Handler> kOps[];

  void handle(ConnId conn, std::string_view frame);
  void onConnect(const Request& r);
  void onRecover(const Request& r);
  void onDisconnect(const Request& r);
  void onJoinProps(const Request& r);
  void onFindProps(const Request& r);
  void onCreateRoom(const Request& r);
  void onJoinRoom(const Request& r);
  void onSubscribe(const Request& r);
  void onUnsubscribe(const Request& r);
  void onLeave(const Request& r);
  void onDelete(const Request& r);
  void onChat(const Request& r);
  void onMove(const Request& r);
  void onStartGame(const Request& r);
  void onStopGame(const Request& r);
  void onSetNextTurn(const Request& r);

  void reply(const Request& r, int code, nlohmann::json extra = nlohmann::json::object());
  void replyRaw(ConnId conn, const std::string& op, const nlohmann::json& rid, int code, std::string_view reason);
  void deliver(User& user, const std::string& frame);
  void endOverflowed();
  void notify(Room& room, const nlohmann::json& notice, const std::string& except = {});
  bool take(Bucket& bucket, double perSecond, double burst, double cost = 1);
  std::string randomHex(int words);

  User* sessionOf(const Request& r);
  User* sessionOf(const Request& r, Room*& room);
  // The room the request's "room" field names; answers the request itself when there is none.
  Room* roomOf(const Request& r);
  bool waiting(const Room& room) const;
  void enter(User& user, Room& room);
  void removeFromRoom(User& user);
  void endSession(const std::string& name, std::string_view why);
  void pause(User& user);
  void updateTurnClock(Room& room);
  void startTurn(Room& room, const std::string& holder);
  void log(const std::string& line) const;

  CoreOptions options_;
  Clock& clock_;
  Outlet& outlet_;
  Log log_;
  std::mt19937_64 turnRandom_;
  std::random_device tokenRandom_;
  ConnId nextConn_ = 1;
  std::uint64_t nextRoom_ = 1;
  std::unordered_map<ConnId, Conn> conns_;
  // Connections in the order they opened, each with the time by which it must have opened a session.
  std::deque<std::pair<std::int64_t, ConnId>> loginDue_;
  std::unordered_map<std::string, User> users_;
  // Paused users whose queue overflowed while a request was handled.
  std::vector<std::string> overflowed_;
  // By creation order, so matching takes the oldest waiting room; users refer to their room by this number.
  std::map<std::uint64_t, Room> rooms_;
  // Room ids are random, so a room is entered by id only by those who were told it.
  std::unordered_map<std::string, std::uint64_t> roomIds_;
  // Proofs that opened a session, until their time stamp leaves the window: a proof is accepted once.
  std::unordered_map<std::string, std::int64_t> usedProofs_;
  std::unordered_map<std::string, Bucket> failedProofs_;
  std::int64_t prunedMs_ = 0;
};

} // namespace room

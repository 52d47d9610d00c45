/*
 * Connects the game to the room service through one client, created at the first connect and kept
 * for later matches. The calls come in the order connect, join, begin, then chat and moves, and
 * endGame closes the match. Each stage stores listeners that carry the caller's callbacks, and
 * poll drives the client from the frame loop. Calls made before there is a client do nothing,
 * apart from connect, which creates it.
 */
#include "online/AppWarp.h"

#include "engine/core/Trace.h"
#include "online/connectionListener.h"
#include "online/notifylistener.h"
#include "online/roomListener.h"
#include "online/zoneListener.h"
#include "server/proto/BuildSettings.h"
#include "server/proto/Protocol.h"

#include <random>

namespace {

constexpr char kNameCharacters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int kNameLength = 16;
constexpr int kRecoveryAllowanceSeconds = 10;

// Two draws are joined, one of them shifted into the upper 32 bits, to fill the 64-bit seed.
std::uint64_t systemSeed() {
  std::random_device device;
  return (std::uint64_t(device()) << 32) ^ device();
}

std::string randomUserName(engine::Random& random) {
  std::string name;
  // 62 is the number of characters in the table without its closing zero, so a draw from 0 up to
  // but not including 1 gives an index of 0 to 61.
  for (int i = 0; i < kNameLength; ++i)
    name += kNameCharacters[static_cast<int>(random.next() * 62)];
  return name;
}

// JSON texts are written by the library as raw UTF-8, so limits count what the player typed.
std::string jsonText(const nlohmann::json& obj) {
  // Invalid UTF-8 is replaced instead of throwing, and -1 keeps the text on one line.
  return obj.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

AppWarp::AppWarp()
    : APIKEY(room::buildAppKey()), SECRETEKEY(room::buildSecret()),
      connector(room::webSocketConnector(room::buildHost(), room::buildPort())),
      random(std::make_unique<engine::Random>(systemSeed())) {}

void AppWarp::connect(ConnectFunc f) {
  if (!INITIALIZED) {
    // The keys are copied here, so changing them later does not reach this client. The connector
    // is read through `this` at each call, so a replaced one still takes effect.
    client = std::make_shared<room::RoomClient>(room::Credentials{APIKEY, SECRETEKEY}, [this] { return connector(); });
    client->setRecoveryAllowance(kRecoveryAllowanceSeconds);
    INITIALIZED = true;
  }
  // An open connection is reused: the callback runs at once, inside this call, with code 0 and the
  // current name.
  if (Connected) {
    f(0, User);
    return;
  }
  _connectionlistener = std::make_shared<connectionListener>(*this, std::move(f));
  client->setConnectionListener(_connectionlistener);
  // Each new attempt draws a fresh name.
  User = randomUserName(*random);
  client->connect(User);
}

void AppWarp::join(std::function<void()> f1, std::function<void()> f2) {
  if (!client)
    return;
  // `f2` is copied here because the notify listener needs it too and takes it by move below.
  _roomlistener = std::make_shared<roomListener>(*this, std::move(f1), f2);
  _zonelistener = std::make_shared<zoneListener>(*this);
  _notifylistener = std::make_shared<notifylistener>(*this, std::move(f2));
  client->setRoomListener(_roomlistener);
  client->setZoneListener(_zonelistener);
  client->setNotifyListener(_notifylistener);
  State = 1;
  waitingAlone = false;
  client->joinRoomWithProperties(roomProperties());
}

// A set `exactRoomId` wins over the level band, which is then left out of the record.
nlohmann::json AppWarp::roomProperties() const {
  if (!exactRoomId.empty())
    return {{"id", exactRoomId}, {"version", _version}};
  return {{"lvlRange", _lvlRange}, {"version", _version}};
}

void AppWarp::begin(MessageFunc f, std::function<void()> f1, const nlohmann::json& myParams, MoveFunc f2,
                    GameStartedFunc f3) {
  if (!_notifylistener)
    return;
  // The listeners are set before our parameters go out, so an answer to them finds its callbacks
  // in place. Without an earlier join there is no notify listener and begin does nothing.
  _notifylistener->msgListener(std::move(f), std::move(f1));
  _notifylistener->moveListener(std::move(f2), std::move(f3));
  send(myParams);
}

void AppWarp::send(const nlohmann::json& obj) {
  if (Connected)
    client->sendChat(jsonText(obj));
}

// Before the first connection there is no client and nothing to send.
void AppWarp::sendTurn(const nlohmann::json& obj) {
  if (client)
    client->sendMove(jsonText(obj));
}

void AppWarp::startGame() {
  if (client)
    client->startGame();
}

void AppWarp::setNextTurn() {
  if (client)
    client->setNextTurn("manualNextTurn");
}

void AppWarp::tryRecover() {
  if (client)
    client->restore();
}

void AppWarp::endGame() {
  if (!client)
    return;
  client->disconnect();
  client->stopGame();
  // `roomID` must stay set until these three calls have used it. The client itself is kept for the
  // next connect.
  client->unsubscribeRoom(roomID);
  client->leaveRoom(roomID);
  client->deleteRoom(roomID);
  roomID = "";
  Connected = false;
  waitingAlone = false;
}

void AppWarp::findRoom() {
  if (client && waitingAlone && State == 3)
    client->findRoomWithProperties(roomProperties());
}

void AppWarp::searchFailed(const std::string& what, int code) {
  engine::trace("Room search failed: " + what + " answered " + std::to_string(code));
  // The listener outlives endGame, which keeps the connection callback.
  const auto listener = _connectionlistener;
  // Closing first lets the callback see a closed link and start a new connect. That would replace
  // `_connectionlistener`, and the local copy keeps the old listener alive while its function
  // runs.
  endGame();
  if (listener && listener->connectFunc)
    listener->connectFunc(room::kConnectionError, User);
}

void AppWarp::poll() {
  if (client)
    client->poll();
}

#pragma once

#include "engine/core/Random.h"
#include "server/client/RoomClient.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

class connectionListener;
class roomListener;
class zoneListener;
class notifylistener;

// The game's one door to the room service: the single connection of the run, the room search, the room's chat
// and move channels, and closing the match. Static members only; the listeners call back into the match flow.
class AppWarp {
public:
  using ConnectFunc = std::function<void(int code, const std::string& userName)>;
  using MessageFunc = std::function<void(const nlohmann::json& message)>;
  using MoveFunc = std::function<void(const room::MoveEvent& move)>;
  using GameStartedFunc =
      std::function<void(const std::string& sender, const std::string& roomId, const std::string& nextTurn)>;

  static std::shared_ptr<room::RoomClient> client;
  static std::shared_ptr<connectionListener> _connectionlistener;
  static std::shared_ptr<roomListener> _roomlistener;
  static std::shared_ptr<zoneListener> _zonelistener;
  static std::shared_ptr<notifylistener> _notifylistener;
  static std::string roomID;
  static std::string User;
  static int _lvlRange;
  static std::string APIKEY;
  static std::string SECRETEKEY;
  static bool Connected;
  static bool INITIALIZED;
  static int State;
  static std::string exactRoomId;
  static std::string _version;

  // How the client reaches the service: the build's address by default; tests link it to an in-process core.
  static room::Connector connector;
  // Draws of the user names; seeded from the system so that two copies of the game never share a name.
  static std::unique_ptr<engine::Random> random;

  static void connect(ConnectFunc f);
  static void join(std::function<void()> f1, std::function<void()> f2);
  static void begin(MessageFunc f, std::function<void()> f1, const nlohmann::json& myParams, MoveFunc f2,
                    GameStartedFunc f3);
  static void send(const nlohmann::json& obj);
  static void sendTurn(const nlohmann::json& obj);
  static void startGame();
  static void setNextTurn();
  static void tryRecover();
  static void endGame();

  // The property record of the current search: a private room by its id, or the level band.
  static nlohmann::json roomProperties();
  // Delivers what the service said since the last call; the frame loop calls it.
  static void poll();
};

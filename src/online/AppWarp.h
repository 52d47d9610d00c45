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
// and move channels, and closing the match. The root object owns the one link of the run (Game::appWarp); its
// listeners keep the link's state and call back into the match flow.
class AppWarp {
public:
  using ConnectFunc = std::function<void(int code, const std::string& userName)>;
  using MessageFunc = std::function<void(const nlohmann::json& message)>;
  using MoveFunc = std::function<void(const room::MoveEvent& move)>;
  using GameStartedFunc =
      std::function<void(const std::string& sender, const std::string& roomId, const std::string& nextTurn)>;
  using PauseFunc = std::function<void(bool pause)>;

  AppWarp();
  AppWarp(const AppWarp&) = delete;
  AppWarp& operator=(const AppWarp&) = delete;

  std::shared_ptr<room::RoomClient> client;
  std::shared_ptr<connectionListener> _connectionlistener;
  std::shared_ptr<roomListener> _roomlistener;
  std::shared_ptr<zoneListener> _zonelistener;
  std::shared_ptr<notifylistener> _notifylistener;
  std::string roomID;
  std::string User;
  int _lvlRange = 0;
  std::string APIKEY;
  std::string SECRETEKEY;
  bool Connected = false;
  bool INITIALIZED = false;
  int State = 0;
  std::string exactRoomId;
  std::string _version = "201";
  // Our room waits with nobody but us in it: only then do we look for another waiting room to move to.
  bool waitingAlone = false;

  // How the client reaches the service: the build's address by default; tests link it to an in-process core.
  room::Connector connector;
  // Draws of the user names; seeded from the system so that two copies of the game never share a name.
  std::unique_ptr<engine::Random> random;
  // The match flow's answer to a pause (true) or resumption (false) of either user; the root object installs it,
  // so the link never reaches up into the game.
  PauseFunc pauseFunc;

  void connect(ConnectFunc f);
  void join(std::function<void()> f1, std::function<void()> f2);
  void begin(MessageFunc f, std::function<void()> f1, const nlohmann::json& myParams, MoveFunc f2, GameStartedFunc f3);
  void send(const nlohmann::json& obj);
  void sendTurn(const nlohmann::json& obj);
  void startGame();
  void setNextTurn();
  void tryRecover();
  void endGame();
  // Looks, while our room waits alone, for another waiting room of the same properties; roomListener moves there
  // when its id sorts below ours.
  void findRoom();
  // A room request of the search failed: the connection is closed and the match hears of it as a connection error.
  void searchFailed(const std::string& what, int code);

  // The property record of the current search: a private room by its id, or the level band.
  nlohmann::json roomProperties() const;
  // Delivers what the service said since the last call; the frame loop calls it.
  void poll();
};

#pragma once

#include "game/GameVars.h"
#include "server/client/RoomListeners.h"
#include "texts/Text.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

// The root object that owns every shared service. Grows with the shell; members are added as the game's
// parts need them.
class Game {
public:
  Game();
  ~Game();

  static Game* inst;

  // The match flow's answers to the room-service link (online/AppWarp): connection results, the room search,
  // the peer's messages and departure, moves, the game start, and pauses of either user.
  void Connected(int code, const std::string& userName);
  void Searching();
  void Joined();
  void Leaved();
  void oppReceived(const nlohmann::json& message);
  void turnReceived(const room::MoveEvent& move);
  void gameStartedLisner(const std::string& sender, const std::string& roomId, const std::string& nextTurn);
  void pauseGameConnection(bool pause);
  // The PvP match's names and load states (the match flow's own), and this player's arena roll 0..8.
  std::string ourName;
  std::string ourPvpLoadState;
  std::string oppPvpLoadState;
  int selectedArena = 0;

  // Settings and progress, shared by every part of the game and kept in the save record.
  GameVars gameVars;

  // The active text table; replaced whole on a change of language.
  std::unique_ptr<Text> _txt;
  // The active language's font family; captions take it when they are built.
  std::string currentFontFamily = "A_Machine";
};

/*
 * Receives room notices and forwards them to stored functions. These are filled in three steps:
 * the join handler at construction, the message and leave handlers together, then the move and
 * game-start handlers together.
 */
#pragma once

#include "server/client/RoomListeners.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

class AppWarp;

// Notices of the room: the opponent's arrival and departure, its chats (peer messages), every move, the game
// start, and pauses and resumptions of either user.
class notifylistener : public room::NotifyEvents {
public:
  notifylistener(AppWarp& link, std::function<void()> f) : joinFunc(std::move(f)), link_(link) {}

  std::function<void()> joinFunc;
  // Gets a reference to a local of onChatReceived, so a handler that needs the message later must
  // copy it.
  std::function<void(const nlohmann::json& message)> msgFunc;
  std::function<void()> leaveFunc;
  std::function<void(const room::MoveEvent& move)> moveFunc;
  std::function<void(const std::string& sender, const std::string& roomId, const std::string& nextTurn)>
      gamestartedFunc;

  // Replaces both handlers at once; an empty function silences its notice.
  void msgListener(std::function<void(const nlohmann::json&)> f, std::function<void()> f1);
  void moveListener(std::function<void(const room::MoveEvent&)> f,
                    std::function<void(const std::string&, const std::string&, const std::string&)> f1);

  void onUserJoinedRoom(const std::string& roomId, const std::string& user) override;
  void onUserLeftRoom(const std::string& roomId, const std::string& user) override;
  void onUserPaused(const std::string& roomId, bool lobby, const std::string& user) override;
  void onUserResumed(const std::string& roomId, bool lobby, const std::string& user) override;
  void onChatReceived(const std::string& sender, const std::string& text) override;
  void onMoveCompleted(const room::MoveEvent& move) override;
  void onGameStarted(const std::string& sender, const std::string& roomId, const std::string& nextTurn) override;

private:
  // Not owned: the link must outlive this listener, since the notices read its state.
  AppWarp& link_;
};

/*
 * Turns room notices into calls on handlers set beforehand; a notice whose handler is empty goes
 * no further. Join notices depend on the link's state, leave notices and chats skip the link's own
 * user, and pauses go to a handler that the link itself holds.
 */
#include "online/notifylistener.h"

#include "engine/core/Trace.h"
#include "online/AppWarp.h"

void notifylistener::msgListener(std::function<void(const nlohmann::json&)> f, std::function<void()> f1) {
  msgFunc = std::move(f);
  leaveFunc = std::move(f1);
}

void notifylistener::moveListener(std::function<void(const room::MoveEvent&)> f,
                                  std::function<void(const std::string&, const std::string&, const std::string&)> f1) {
  moveFunc = std::move(f);
  gamestartedFunc = std::move(f1);
}

void notifylistener::onUserJoinedRoom(const std::string& roomId, const std::string& user) {
  // State 3 is set just before we create our own room. In state 2 we entered another's room, and
  // roomListener reports the match once subscribed.
  if (link_.State != 3)
    return;
  // Cleared before the handler runs, so a late search answer can no longer move us out of this
  // room.
  link_.waitingAlone = false;
  if (joinFunc)
    joinFunc();
}

void notifylistener::onUserLeftRoom(const std::string& roomId, const std::string& user) {
  if (user != link_.User && leaveFunc)
    leaveFunc();
}

void notifylistener::onUserPaused(const std::string& roomId, bool lobby, const std::string& user) {
  if (link_.pauseFunc)
    link_.pauseFunc(true);
}

void notifylistener::onUserResumed(const std::string& roomId, bool lobby, const std::string& user) {
  if (link_.pauseFunc)
    link_.pauseFunc(false);
}

void notifylistener::onChatReceived(const std::string& sender, const std::string& text) {
  if (sender == link_.User)
    return;
  // The peer's text is not trusted to be JSON; what does not parse is dropped.
  const auto message = nlohmann::json::parse(text, nullptr, false);
  // With exceptions turned off, parse returns a discarded value for bad text.
  if (message.is_discarded()) {
    engine::trace("PvP message dropped: not JSON");
    return;
  }
  if (msgFunc)
    msgFunc(message);
}

void notifylistener::onMoveCompleted(const room::MoveEvent& move) {
  if (moveFunc)
    moveFunc(move);
}

void notifylistener::onGameStarted(const std::string& sender, const std::string& roomId, const std::string& nextTurn) {
  if (gamestartedFunc)
    gamestartedFunc(sender, roomId, nextTurn);
}

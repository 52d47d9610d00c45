/*
 * Carries a PvP match from the search to its end, between the room link and the game's host. A
 * connection leads to joining, then either to waiting alone with repeated looks for a room or to
 * an opponent, whose profile opens the battle. When both sides have reported their battle loaded,
 * the room game starts and its moves pass the turn back and forth. Callbacks arrive at different
 * stages, so handlers ask the host whether a battle exists and use the load states to settle which
 * side was ready first.
 */
#include "online/PvpMatch.h"

#include "engine/core/Trace.h"
#include "online/AppWarp.h"
#include "online/PvpChatMessage.h"
#include "online/PvpMatchHost.h"
#include "server/proto/Protocol.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace {

// The texts of failing connection results, shown after "cantconnect" in a private-room search.
std::string codeText(int code) {
  static const char* const texts[] = {"(auth error)",       "(resource not found)", "(resource moved)", "(bad request)",
                                      "(connection error)", "(unknown error)",      "(size error)"};
  // Codes start at 1 and the table at 0; a code outside 1 to 7 adds no text.
  return code >= 1 && code <= 7 ? texts[code - 1] : "";
}

constexpr double kLookSeconds = 3;
constexpr double kLookJitterSeconds = 1;

} // namespace

PvpMatch::PvpMatch(AppWarp& link, PvpMatchHost& host, engine::Random& random)
    : link_(link), host_(host), random_(random) {}

// Levels up to 8 stand alone, then pairs share the odd level: 9 and 10 give 9, 13 and 14 give 13.
// From 15 on there is one band.
int PvpMatch::levelBand(std::int32_t level) {
  if (level <= 8)
    return level;
  if (level >= 15)
    return 15;
  return level % 2 == 0 ? level - 1 : level;
}

FightTicket PvpMatch::ticket(bool privateRoom, std::int32_t opponentLevel, std::int32_t ownLevel,
                             engine::Random& random) {
  FightTicket ticket;
  ticket.pvp = true;
  ticket.friendly = privateRoom;
  if (privateRoom)
    return ticket;
  ticket.reward.money = 70;
  // A stronger opponent earns the key without a draw; otherwise a draw above 0.85 does. The key
  // replaces the gems, but the money stays.
  if (opponentLevel > ownLevel || random.next() > 0.85) {
    ticket.reward.key = true;
    return ticket;
  }
  // For draws below 1 the kind is 0 to 2 and the count 1 or 2: draws of 0.7 and 0.5 give two gems
  // of kind 2. The fourth slot gets its single gem from a separate draw above 0.75.
  const int kind = static_cast<int>(std::floor(random.next() * 3));
  ticket.reward.gems[kind] = static_cast<int>(std::floor(random.next() * 2 + 1));
  ticket.reward.gems[3] = random.next() > 0.75 ? 1 : 0;
  return ticket;
}

void PvpMatch::connectToAppWarp(const std::string& exactRoomId) {
  link_._lvlRange = levelBand(host_.ownLevel());
  link_.exactRoomId = exactRoomId;
  // A new number makes the look timers of earlier searches stop when they fire.
  ++search_;
  host_.updatePvpText("searchingPvp", false, "");
  link_.connect([this](int code, const std::string&) { Connected(code); });
}

// Takes the link's results and also the size errors raised by the send methods below. A
// recoverable loss pauses the match and a restored one resumes it; other failures end it, with an
// error in the battle or a cancelled search elsewhere.
void PvpMatch::Connected(int res) {
  if (res == room::kSuccess) {
    ourName = link_.User;
    host_.updatePvpText("connected", false, "");
    onJoin();
  } else if (res == room::kRestored) {
    pauseGameConnection(false);
  } else if (res == room::kRecoverable) {
    pauseGameConnection(true);
    link_.tryRecover();
  } else if (host_.where() == PvpMatchHost::Where::Battle) {
    live_ = false;
    host_.showConnectionError();
    host_.showReconnecting(false);
  } else {
    live_ = false;
    // A restoration that failed on the map leaves no notice behind.
    host_.showReconnecting(false);
    host_.cancelSearchPvp();
    host_.updatePvpText("cantconnect", false, codeText(res));
  }
}

void PvpMatch::onJoin() {
  // A draw of 0.5 gives arena 4 of 0 to 8. The same choice goes into each profile sent for this
  // match.
  selectedArena = static_cast<int>(std::floor(random_.next() * 9));
  host_.updatePvpText("joining", false, "");
  link_.join([this] { Searching(); }, [this] { Joined(); });
}

void PvpMatch::Searching() {
  host_.updatePvpText("searching", false, "");
  lookAgainLater(search_);
}

void PvpMatch::lookAgainLater(unsigned search) {
  // A draw of 0.5 waits 3.5 seconds. The varying delay keeps peers who wait alone from looking in
  // step.
  host_.later(kLookSeconds + random_.next() * kLookJitterSeconds, [this, search] {
    // The chain ends when a newer search has begun or someone has joined; otherwise each look arms
    // the next.
    if (search != search_ || !link_.waitingAlone)
      return;
    link_.findRoom();
    lookAgainLater(search);
  });
}

void PvpMatch::Joined() {
  // The previous match's states are reset before the link gets its callbacks. A leftover "loaded"
  // would make startAppWarpGame return without telling the peer.
  ourPvpLoadState = "joined";
  oppPvpLoadState = "dontknow";
  ourName = link_.User;
  live_ = true;
  peerLeft_ = false;
  roomGameStarted_ = false;
  multiplayerCreature.reset();
  host_.updatePvpText("opponentFound", false, "");
  host_.resetPvpTextUpdated();
  host_.later(3, [this] { host_.updatePvpText("searching", true, ""); });
  link_.begin([this](const nlohmann::json& message) { oppReceived(message); }, [this] { Leaved(); },
              host_.ownProfile(selectedArena).message(), [this](const room::MoveEvent& move) { turnReceived(move); },
              [this](const std::string& sender, const std::string& roomId, const std::string& nextTurn) {
                gameStartedLisner(sender, roomId, nextTurn);
              });
}

void PvpMatch::oppReceived(const nlohmann::json& obj) {
  const std::optional<PvpChatMessage> message = PvpChatMessage::read(obj);
  if (!message) {
    dropped("chat message");
    return;
  }
  // Handled before the battle test, because the peer may be ready while our battle is still
  // loading. The state is then kept for startAppWarpGame.
  if (message->kind == PvpChatMessage::Kind::Loaded) {
    oppPvpLoadState = "loaded";
    if (ourPvpLoadState == "loaded")
      startRoomGameOnce();
    return;
  }
  if (PvpBattle* battle = host_.battle()) {
    if (message->kind == PvpChatMessage::Kind::Profile)
      return;
    battle->setEnemyLife(message->life);
    // Only "sync" is answered; answering "sync2" too would keep the two devices replying forever.
    if (message->kind == PvpChatMessage::Kind::Sync)
      send(PvpChatMessage::sync2(battle->playerLife()));
    return;
  }
  // A profile again once the battle is under way (it is still loading) opens nothing more.
  const PvpMatchHost::Where where = host_.where();
  if (message->kind != PvpChatMessage::Kind::Profile || where == PvpMatchHost::Where::Switching ||
      where == PvpMatchHost::Where::Battle)
    return;
  multiplayerCreature = message->profile;
  host_.hidePvp();
  // A named room counts as private, so its ticket is friendly and carries no reward.
  host_.openBattle(ticket(!link_.exactRoomId.empty(), multiplayerCreature->level, host_.ownLevel(), random_));
  // A peer that missed the first profile gets it again.
  send(host_.ownProfile(selectedArena).message());
}

void PvpMatch::startAppWarpGame() {
  // The word goes out once per match, until Joined resets the state.
  if (ourPvpLoadState == "loaded")
    return;
  ourPvpLoadState = "loaded";
  send(PvpChatMessage::loaded());
  if (oppPvpLoadState == "loaded")
    startRoomGameOnce();
}

// Only the room's creator starts the room game, once, when both sides are ready in whichever order.
void PvpMatch::startRoomGameOnce() {
  if (link_.State != 3 || roomGameStarted_)
    return;
  roomGameStarted_ = true;
  link_.startGame();
}

void PvpMatch::gameStartedLisner(const std::string&, const std::string&, const std::string& nextTurn) {
  PvpBattle* battle = host_.battle();
  // With no battle to play in, the room is left and the same search begins again.
  if (!battle) {
    gameExited();
    searchAgain();
    return;
  }
  if (nextTurn == ourName)
    battle->multiplayer_startOurTurn();
  else
    battle->multiplayer_startEnemyTurn();
}

void PvpMatch::turnReceived(const room::MoveEvent& move) {
  PvpBattle* battle = host_.battle();
  if (!battle)
    return;
  // Our own move is not replayed here, though its next turn still counts. Empty data carries no
  // move and just passes the turn.
  if (!move.moveData.empty() && move.sender != ourName) {
    std::optional<PvpTurn> turn = PvpTurn::read(move.moveData);
    if (!turn) {
      dropped("move");
      // An unreadable move counts as a time-up, so the turn still passes and the fight does not
      // stall.
      turn = PvpTurn::timeUp();
    }
    battle->getMultiplayerAction(*turn);
  }
  if (move.nextTurn == ourName) {
    battle->multiplayer_startOurTurn();
  } else {
    battle->hideAllUi();
    battle->multiplayer_startEnemyTurn();
  }
}

void PvpMatch::sendTurn(const PvpTurn& turn) {
  const std::string text = peerText(turn.message());
  // The limit is in UTF-16 units, not bytes: "é" is two bytes but one unit. A move that is too
  // long is handled as a failed connection.
  if (room::utf16Length(text) > room::kMoveLimit) {
    engine::trace("PvP move not sent: " + std::to_string(room::utf16Length(text)) + " units");
    Connected(room::kSizeError);
    return;
  }
  link_.sendTurn(turn.message());
}

void PvpMatch::send(const nlohmann::json& message) {
  const std::string text = peerText(message);
  if (room::utf16Length(text) > room::kChatLimit) {
    engine::trace("PvP message not sent: " + std::to_string(room::utf16Length(text)) + " units");
    Connected(room::kSizeError);
    return;
  }
  link_.send(message);
}

void PvpMatch::resync() {
  if (PvpBattle* battle = host_.battle())
    send(PvpChatMessage::sync(battle->playerLife()));
}

void PvpMatch::pauseGameConnection(bool pause) {
  // Kept even without a battle, since the pause may come while one is loading.
  paused_ = pause;
  host_.showReconnecting(pause);
  PvpBattle* battle = host_.battle();
  if (!battle)
    return;
  battle->setGamePaused(pause);
  if (pause)
    return;
  // After a pause the lives are compared again before the turn is set: the peer takes ours and
  // answers with its own.
  send(PvpChatMessage::sync(battle->playerLife()));
  link_.setNextTurn();
}

void PvpMatch::Leaved() {
  live_ = false;
  // Stays set until the next Joined, so a departure during the switch to the battle is not
  // forgotten; neither branch below acts then.
  peerLeft_ = true;
  paused_ = false;
  host_.showReconnecting(false);
  link_.endGame();
  if (PvpBattle* battle = host_.battle())
    battle->showWinLoseScreen(true);
  else if (host_.where() == PvpMatchHost::Where::Map)
    searchAgain();
}

// The same search once more: a private room's search never turns into a random one, which the battle would charge.
void PvpMatch::searchAgain() {
  const std::string room = link_.exactRoomId;
  connectToAppWarp(room);
}

// Ends the room game on our side without a result screen or a new search; callers that want one
// start it themselves.
void PvpMatch::gameExited() {
  live_ = false;
  paused_ = false;
  link_.endGame();
}

void PvpMatch::dropped(const std::string& kind) {
  // Each kind is traced the first time only, so a peer repeating bad messages cannot flood the
  // trace.
  if (tracedDrops_.insert(kind).second)
    engine::trace("PvP " + kind + " dropped: it fails the checks");
}

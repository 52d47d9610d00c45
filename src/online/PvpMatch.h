#pragma once

#include "engine/core/Random.h"
#include "model/FightTicket.h"
#include "online/PvpMatchHost.h"
#include "online/PvpProfile.h"
#include "online/PvpTurn.h"
#include "server/client/RoomListeners.h"

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>

class AppWarp;
class PvpMatchHost;

// The game's side of a PvP match over the room link: the search in the player's level band or a private room,
// the profile exchange, the battle's ticket, the "loaded" handshake that starts the room game once, the turns,
// the lives kept in step, pauses across a dropped connection, and the end when a side leaves.
class PvpMatch : public PvpLink {
public:
  PvpMatch(AppWarp& link, PvpMatchHost& host, engine::Random& random);
  PvpMatch(const PvpMatch&) = delete;
  PvpMatch& operator=(const PvpMatch&) = delete;

  // Players meet only within a band: levels 1 to 8 each, then 9-10, 11-12, 13-14 and 15 up.
  static int levelBand(std::int32_t level);
  // The ticket of a match: a private room's friendly one, or against a random opponent 70 coins and the key
  // (always against a higher level, else one time in seven) or one or two gems of a basic kind and perhaps a
  // special gem.
  static FightTicket ticket(bool privateRoom, std::int32_t opponentLevel, std::int32_t ownLevel,
                            engine::Random& random);

  // A search for a random opponent, or in the private room of that id.
  void connectToAppWarp(const std::string& exactRoomId = "");
  // The battle is ready for its first turn.
  void startAppWarpGame() override;
  void sendTurn(const PvpTurn& turn) override;
  // The battle's own life to the peer, at the start of every other own turn.
  void resync() override;
  // Closes the room connection; before any connection it does nothing.
  void gameExited() override;

  // The link's answers and notices.
  void Connected(int res);
  void Searching();
  void Joined();
  void oppReceived(const nlohmann::json& obj);
  void gameStartedLisner(const std::string& sender, const std::string& roomid, const std::string& nextTurn);
  void turnReceived(const room::MoveEvent& move);
  void pauseGameConnection(bool pause);
  void Leaved();

  // A peer is in the room and has not left; the battle refuses to start a PvP fight without one.
  bool live() const { return live_; }
  // Either side's connection is paused; a battle that shows meanwhile starts paused.
  bool paused() const { return paused_; }
  // The peer left the room after it was joined; a battle still loading then opens to our win.
  bool peerLeft() const { return peerLeft_; }

  std::string ourName;
  std::string ourPvpLoadState;
  std::string oppPvpLoadState;
  int selectedArena = 0;
  // The peer's profile, with crit, defence and evasion as fractions.
  std::optional<PvpProfile> multiplayerCreature;

private:
  void onJoin();
  // While our room waits alone, another look for a room to move to every 3 s and up to 1 s more, so that two
  // players who searched at once, each in a room of its own, still meet.
  void lookAgainLater(unsigned search);
  void searchAgain();
  void send(const nlohmann::json& message);
  void startRoomGameOnce();
  // A peer text that fails its checks is traced once a kind, so a hostile peer cannot fill the trace.
  void dropped(const std::string& kind);

  AppWarp& link_;
  PvpMatchHost& host_;
  engine::Random& random_;
  bool live_ = false;
  bool paused_ = false;
  bool peerLeft_ = false;
  bool roomGameStarted_ = false;
  // Counts searches, so that the looks of an earlier search stop.
  unsigned search_ = 0;
  std::set<std::string> tracedDrops_;
};

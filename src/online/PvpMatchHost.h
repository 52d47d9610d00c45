#pragma once

#include "model/FightTicket.h"
#include "online/PvpProfile.h"
#include "online/PvpTurn.h"

#include <cstdint>
#include <functional>
#include <string>

// The battle's side of a PvP match: the hooks through which the match starts turns, hands over the peer's moves
// and lives, pauses the turn clock and ends the fight.
class PvpBattle {
public:
  virtual ~PvpBattle() = default;

  virtual std::int32_t playerLife() const = 0;
  // The peer's own count of its life: the battle's view of it and the enemy's bar.
  virtual void setEnemyLife(std::int32_t life) = 0;
  virtual void multiplayer_startOurTurn() = 0;
  virtual void multiplayer_startEnemyTurn() = 0;
  virtual void hideAllUi() = 0;
  virtual void getMultiplayerAction(const PvpTurn& turn) = 0;
  virtual void setGamePaused(bool paused) = 0;
  virtual void showWinLoseScreen(bool win) = 0;
};

// What a PvP fight asks of its match: the room game started once the battle is ready, its moves and its life
// sent to the peer, and the match ended.
class PvpLink {
public:
  virtual ~PvpLink() = default;

  virtual void startAppWarpGame() = 0;
  virtual void sendTurn(const PvpTurn& turn) = 0;
  virtual void resync() = 0;
  virtual void gameExited() = 0;
};

// What the match flow needs of the game around it: where the player is, the player's creature, the PvP panel's
// status line and buttons, the reconnecting notice, the error dialog and the way into the battle.
class PvpMatchHost {
public:
  enum class Where {
    Battle,    // the battle is the current scene
    Map,       // the map is the current scene
    Switching, // no scene is current: the switch towards the battle is under way
    Elsewhere,
  };

  virtual ~PvpMatchHost() = default;

  virtual Where where() const = 0;
  // The PvP side of the battle once it is the current scene and its fight is built, else null.
  virtual PvpBattle* battle() = 0;

  virtual std::int32_t ownLevel() const = 0;
  virtual PvpProfile ownProfile(int arena) const = 0;

  // The panel's status line, as the overlay's updatePvpText takes it; resetting lets a later status wait for
  // none to come in between.
  virtual void updatePvpText(const std::string& key, bool showIfNotUpdated, const std::string& moreText) = 0;
  virtual void resetPvpTextUpdated() = 0;
  virtual void cancelSearchPvp() = 0;
  virtual void hidePvp() = 0;
  virtual void showReconnecting(bool show) = 0;
  // "Connection error!" with OK only, which leads from the battle to the map.
  virtual void showConnectionError() = 0;
  // The ticket left for the battle, and the map closed towards it.
  virtual void openBattle(const FightTicket& ticket) = 0;
  // A call after `seconds` on the animation clock.
  virtual void later(double seconds, std::function<void()> call) = 0;
};

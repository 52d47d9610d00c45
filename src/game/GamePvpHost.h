#pragma once

#include "engine/anim/ClockScope.h"
#include "online/PvpMatchHost.h"

class Game;

// The match flow's view of the running game: the scene shown, the selected creature, the overlay's PvP panel
// and dialogs, and the switch to the battle.
class GamePvpHost : public PvpMatchHost {
public:
  explicit GamePvpHost(Game& game);

  Where where() const override;
  PvpBattle* battle() override;
  std::int32_t ownLevel() const override;
  PvpProfile ownProfile(int arena) const override;
  void updatePvpText(const std::string& key, bool showIfNotUpdated, const std::string& moreText) override;
  void resetPvpTextUpdated() override;
  void cancelSearchPvp() override;
  void hidePvp() override;
  void showReconnecting(bool show) override;
  void showConnectionError() override;
  void openBattle(const FightTicket& ticket) override;
  void later(double seconds, std::function<void()> call) override;

private:
  Game& game_;
  engine::ClockScope clock_;
};

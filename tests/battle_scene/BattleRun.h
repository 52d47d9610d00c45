#pragma once

#include "Scenario.h"
#include "battle/BattleEngine.h"
#include "scenes/BattleScene.h"

#include <functional>
#include <string>

// The real game booted to its title on the headless driver, sent into fights by their tickets.
struct BattleRun {
  BattleRun();

  Game& game() const { return shell.game(); }
  engine::Driver& driver() { return shell.driver; }
  double now() { return shell.driver.loop().elapsedMs() / 1000.0; }

  // A cup fight of the selected creature against the roster's row `enemyId` ("europe1-1").
  void cupTicket(const std::string& enemyId);
  void tutorialTicket();
  // The selected creature's level, for fights that must end quickly one way or the other.
  void playerLevel(int level);
  // Asks the shell for the battle scene.
  void showBattle();

  scenes::BattleScene* scene() const;
  // The fight, once its interface is built.
  BattleEngine* engine() const;

  // Runs frames of `step` seconds until `done` holds; false when `limit` seconds passed first.
  bool runUntil(const std::function<bool()>& done, double limit, double step = engine::Driver::kFrame);
  // Waits for the shown fight to start, then taps the first skill whenever a turn is ours until the fight has a
  // result; `eachFrame` runs before every frame's tap. False when the fight did not start or end in time.
  bool tapFirstSkillToTheEnd(const std::function<void()>& eachFrame = {});

  Scenario shell;
};

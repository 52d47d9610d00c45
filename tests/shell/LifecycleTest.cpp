#include "Scenario.h"
#include "engine/core/MemoryStorage.h"
#include "sound/SoundManager.h"
#include "ui/Ui.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

bool pauseOpen(const Game& game) {
  return game._ui && game._ui->_pause_mc && game._ui->_pause_mc->visible() && game._ui->_pause_mc->parent();
}

} // namespace

TEST(BackKey, ActsByStartUpStage) {
  Scenario shell({.platformName = "android"});
  shell.enter();
  shell.driver.platform().pressBack();
  EXPECT_EQ(shell.played("click"), 0) << "before the sound front exists nothing happens";

  ASSERT_TRUE(framesUntil(
      shell.driver, [] { return Game::soundManager != nullptr; }, "the sound front"));
  shell.driver.platform().pressBack();
  EXPECT_EQ(shell.played("click"), 1);
  EXPECT_FALSE(pauseOpen(shell.game())) << "the panels are not built yet";

  ASSERT_TRUE(framesUntil(
      shell.driver, [&] { return shell.traced("language: "); }, "the overlay interface"));
  shell.driver.platform().pressBack();
  EXPECT_EQ(shell.played("click"), 2);
  EXPECT_TRUE(pauseOpen(shell.game()));
  shell.driver.platform().pressBack();
  EXPECT_FALSE(pauseOpen(shell.game()));
  EXPECT_FALSE(shell.driver.platform().exitRequested());

  shell.boot();
  shell.driver.platform().pressBack();
  EXPECT_TRUE(shell.driver.platform().exitRequested());
}

TEST(BackKey, InASceneTogglesThePauseMenu) {
  Scenario shell;
  shell.boot();
  shell.game().showScene("scenes::MapScene");
  shell.driver.advance(0.5);
  shell.driver.platform().pressBack();
  EXPECT_TRUE(pauseOpen(shell.game()));
  shell.driver.platform().pressBack();
  EXPECT_FALSE(pauseOpen(shell.game()));
  EXPECT_FALSE(shell.driver.platform().exitRequested());
}

TEST(Lifecycle, LeavingTheApplicationSavesEverything) {
  struct Case {
    const char* name;
    void (*leave)(Scenario&);
    bool exits;
  };
  const Case cases[] = {
      {"deactivation", [](Scenario& s) { s.driver.platform().deactivate(); }, false},
      {"window closed", [](Scenario& s) { s.driver.platform().exit(); }, false},
      {"back key on the title", [](Scenario& s) { s.driver.platform().pressBack(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario shell;
    shell.boot();
    shell.game().gameVars.money = 4321;
    shell.game().gameVars.language = "rom";
    c.leave(shell);
    const nlohmann::json record = shell.savedRecord();
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record.at("gameVars").at("money"), 4321);
    EXPECT_EQ(record.at("gameVars").at("language"), "rom");
    EXPECT_FALSE(shell.main->engine().started());
    EXPECT_EQ(shell.driver.platform().exitRequested(), c.exits);
  }
}

TEST(Lifecycle, AStoppedEngineHoldsTheAnimationClock) {
  Scenario shell;
  shell.enter();
  ASSERT_TRUE(framesUntil(
      shell.driver, [&] { return shell.traced("language: "); }, "the overlay interface"));
  shell.driver.platform().deactivate();
  shell.driver.advance(5);
  EXPECT_EQ(shell.game().currentShowingScene, "") << "the start-up wait stands still while deactivated";
  shell.driver.platform().activate();
  EXPECT_TRUE(shell.main->engine().started());
  shell.driver.advance(2);
  EXPECT_EQ(shell.game().currentShowingScene, "mainMenu");
}

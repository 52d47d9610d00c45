/*
 * Checks what the back key does at each stage of the game, and that leaving the application saves
 * the game and stops its clock. The tests raise platform events such as back, deactivate and exit
 * directly, then look at the sounds played, the pause panel, the stored record and the exit
 * request. Most steps depend on how far start-up has come, so the order of the frames and the key
 * presses matters.
 */
#include "ShellFixture.h"
#include "engine/core/MemoryStorage.h"
#include "model/SaveRecord.h"
#include "sound/SoundManager.h"
#include "ui/Ui.h"
#include "model/Base64.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// Counts the click sounds played so far, which serve as the sign that the game has reacted to a
// back key. A matching call adds 1, since the condition converts to a number.
int clicks(const Shell& shell) {
  int count = 0;
  for (const auto& call : shell.driver.sounds())
    count += call.kind == engine::RecordingBackend::Kind::Play && call.sound == "click_sfx";
  return count;
}

// Can be asked at any stage: the checks run from left to right and give false while the interface
// or the panel does not exist. An open panel must be both visible and attached to a parent.
bool pauseOpen(const Game& game) {
  return game._ui && game._ui->_pause_mc && game._ui->_pause_mc->visible() && game._ui->_pause_mc->parent();
}

// The record is stored as JSON text in Base64. With no entry the result is a JSON null, which the
// caller has to rule out before reading fields.
nlohmann::json savedRecord(Shell& shell) {
  const auto entry = shell.driver.platform().storage().get(SaveRecord::slot, SaveRecord::mainEntry);
  if (!entry)
    return nullptr;
  return nlohmann::json::parse(Base64::decode(*entry));
}

} // namespace

TEST(BackKey, ActsByStartUpStage) {
  Shell shell({.platformName = "android"});
  shell.enter();
  shell.driver.platform().pressBack();
  EXPECT_EQ(clicks(shell), 0) << "before the sound front exists nothing happens";

  ASSERT_TRUE(framesUntil(
      shell.driver, [] { return Game::soundManager != nullptr; }, "the sound front"));
  shell.driver.platform().pressBack();
  EXPECT_EQ(clicks(shell), 1);
  EXPECT_FALSE(pauseOpen(shell.game())) << "the panels are not built yet";

  ASSERT_TRUE(framesUntil(
      shell.driver, [&] { return shell.traced("language: "); }, "the overlay interface"));
  // With the panels built, the first press opens the pause menu and the second closes it. Neither
  // asks to exit; that happens only once the title is shown.
  shell.driver.platform().pressBack();
  EXPECT_EQ(clicks(shell), 2);
  EXPECT_TRUE(pauseOpen(shell.game()));
  shell.driver.platform().pressBack();
  EXPECT_FALSE(pauseOpen(shell.game()));
  EXPECT_FALSE(shell.driver.platform().exitRequested());

  shell.bootToTitle();
  shell.driver.platform().pressBack();
  EXPECT_TRUE(shell.driver.platform().exitRequested());
}

TEST(BackKey, InASceneTogglesThePauseMenu) {
  Shell shell;
  shell.bootToTitle();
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
    void (*leave)(Shell&);
    bool exits;
  };
  // All three ways must save and stop the engine, but only the back key makes the game itself
  // request the exit.
  const Case cases[] = {
      {"deactivation", [](Shell& s) { s.driver.platform().deactivate(); }, false},
      {"window closed", [](Shell& s) { s.driver.platform().exit(); }, false},
      {"back key on the title", [](Shell& s) { s.driver.platform().pressBack(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shell shell;
    shell.bootToTitle();
    // Changed in memory only, so finding these values in the storage proves that leaving wrote
    // them.
    shell.game().gameVars.money = 4321;
    shell.game().gameVars.language = "rom";
    c.leave(shell);
    const nlohmann::json record = savedRecord(shell);
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record.at("gameVars").at("money"), 4321);
    EXPECT_EQ(record.at("gameVars").at("language"), "rom");
    EXPECT_FALSE(shell.main->engine().started());
    EXPECT_EQ(shell.driver.platform().exitRequested(), c.exits);
  }
}

TEST(Lifecycle, AStoppedEngineHoldsTheAnimationClock) {
  Shell shell;
  shell.enter();
  ASSERT_TRUE(framesUntil(
      shell.driver, [&] { return shell.traced("language: "); }, "the overlay interface"));
  shell.driver.platform().deactivate();
  // Five seconds is well past the two-second wait before the title, so a clock still running would
  // have brought the title up. After activation, two seconds are enough to finish the wait.
  shell.driver.advance(5);
  EXPECT_EQ(shell.game().currentShowingScene, "") << "the start-up wait stands still while deactivated";
  shell.driver.platform().activate();
  EXPECT_TRUE(shell.main->engine().started());
  shell.driver.advance(2);
  EXPECT_EQ(shell.game().currentShowingScene, "mainMenu");
}

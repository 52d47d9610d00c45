// A screen whose set-up fails after its archive has loaded: the shell shows the error and leads back.
#include "ShellFixture.h"
#include "engine/display/Stage.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/PlayableCreature.h"
#include "ui/Ui.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The cast to a reference throws std::bad_cast when the chosen creature is not a PlayableCreature,
// so a wrong set-up fails here rather than through a null pointer.
PlayableCreature& selected(Game& game) {
  return dynamic_cast<PlayableCreature&>(*CreaturesManager::inst->getInst(game.selectedChar));
}

TEST(SetupFailure, AScreenThatCannotBeSetUpShowsTheErrorAndLeadsBackToTheTitle) {
  struct Case {
    const char* scene;
    // What goes wrong in memory, past the checks of the save record.
    std::function<void(Game&)> damage;
    const char* traced;
  };
  const Case cases[] = {
      {"scenes::MapScene",
       [](Game& game) {
         // The challenge mode and its enemy's look are set together; the expected trace ends with
         // this same made-up label, which shows that the failure came from here.
         game.gameVars.currentMode = "challenge";
         game.gameVars.challenges.rankup.enemyLookId = "nope";
       },
       "cannot load assets/map.zip: No such label 'nope'"},
      {"scenes::WindowsScene", [](Game& game) { selected(game).look[6].frame = 99; },
       "cannot load assets/windows.zip: Invalid frame"},
      {"scenes::BattleScene",
       [](Game& game) {
         selected(game).look[6].frame = 99;
         FightTicket tutorial;
         tutorial.tutorial = true;
         game.selectedTournament = tutorial;
       },
       "cannot load the fight: Invalid frame"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // A new game for each case, because the damage stays in memory and would spoil the next scene
    // as well.
    Shell shell;
    shell.bootToTitle();
    Game& game = shell.game();
    // Done once the title stands, so that the boot runs on intact data and the error arises in the
    // set-up of the requested scene.
    c.damage(game);
    game.showScene(c.scene);
    shell.driver.advance(3);
    EXPECT_TRUE(shell.traced(c.traced));
    // The error must be caught and reported with its context, not reach the handler for uncaught
    // ones.
    EXPECT_FALSE(shell.traced("Uncaught"));
    EXPECT_EQ(game.getChildByName("loading"), nullptr) << "never an endless overlay";
    EXPECT_EQ(game.mCurrentScene, nullptr);
    EXPECT_EQ(game.currentShowingScene, "mainMenu");
    // A dialog without a stage is not on display. ASSERT stops here, since the tap below needs its
    // button.
    ASSERT_NE(game._ui->_yes_no_mc->stage(), nullptr) << "the error dialog";
    EXPECT_EQ(game._ui->_yesFunction, "error");
    shell.driver.tap("yes_no_mc/ok");
    EXPECT_EQ(game._ui->_yes_no_mc->stage(), nullptr);
  }
}

} // namespace

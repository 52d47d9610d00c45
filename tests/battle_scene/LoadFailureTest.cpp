/*
 * Takes asset files away before a battle is shown and checks how the game copes. A missing archive
 * ends the attempt with a trace, an error dialog and the main menu, while a missing arena picture
 * is only traced and the fight still starts.
 */
#include "BattleRun.h"
#include "engine/assets/AssetManager.h"
#include "engine/display/Stage.h"
#include "ui/Ui.h"

#include <gtest/gtest.h>

namespace {

// A panel that was never made counts as not on the stage, just like one that was made but not
// added.
bool onStage(const std::shared_ptr<engine::Sprite>& panel) {
  return panel && panel->stage() != nullptr;
}

} // namespace

TEST(BattleLoadFailure, AMissingArchiveIsShownAndLeadsBackToTheTitle) {
  struct Case {
    const char* file;
  };
  const Case cases[] = {{"assets/dog.zip"}, {"assets/europe_enemies.zip"}, {"assets/menu_ingame.zip"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // A new run for each case, so that one missing archive does not carry over into the next.
    BattleRun run;
    run.shell.folder.remove(c.file);
    run.cupTicket("europe1-1");
    run.showBattle();
    run.driver().advance(2);
    EXPECT_TRUE(run.shell.traced(std::string("cannot load ") + c.file));
    EXPECT_EQ(run.game().mCurrentScene, nullptr);
    EXPECT_EQ(run.game().currentShowingScene, "mainMenu");
    EXPECT_EQ(run.game().getChildByName("loading"), nullptr) << "never an endless overlay";
    EXPECT_TRUE(onStage(run.game()._ui->_yes_no_mc)) << "the error dialog";
    EXPECT_EQ(Game::assets->getByteArray("menu_ingame"), nullptr);
  }
}

TEST(BattleLoadFailure, AMissingArenaPictureLeavesTheFightOnTheBareStage) {
  BattleRun run;
  // The folder of this run's application links the build's arena folder; only the link goes.
  run.shell.folder.remove("assets/arenas");
  run.game().gameVars.showPrefight = false;
  run.cupTicket("europe1-1");
  run.showBattle();
  ASSERT_TRUE(run.runUntil([&] { return run.engine() && run.engine()->gameStarted; }, 5));
  EXPECT_TRUE(run.shell.traced("cannot load assets/arenas/" + run.scene()->arenaImg() + ".jpg"));
}

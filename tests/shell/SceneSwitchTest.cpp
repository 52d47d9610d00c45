/*
 * Drives the real game from the title screen into its scenes and back, and checks what each switch
 * leaves behind: the scene object, the shown name, the loaded archive, the banner and the recorded
 * screen views. The SceneSwitch tests share a fixture that has already reached the title; they ask
 * for a scene, advance virtual time so that its archive can load, and read the game's state. The
 * SceneLoadFailure tests build their own Shell, because they spoil or remove an archive in its
 * private folder before the game starts.
 */
#include "ShellFixture.h"
#include "engine/assets/AssetManager.h"
#include "engine/particles/ParticleSystem.h"
#include "game/MainMenu.h"
#include "online/MobileAdsAndInapps.h"
#include "scenes/Scene.h"
#include "ui/Ui.h"

#include <gtest/gtest.h>

namespace {

// Looks at the game's direct children only. The cast gives null for anything that is not a scene,
// so each child adds 0 or 1.
int scenesShown(const Game& game) {
  int count = 0;
  for (const auto& child : game.children())
    count += dynamic_cast<scenes::Scene*>(child.get()) != nullptr;
  return count;
}

class SceneSwitch : public testing::Test {
protected:
  void SetUp() override { shell.bootToTitle(); }
  Game& game() { return shell.game(); }
  const std::vector<std::string>& screenViews() { return game().ads().screenViews(); }

  Shell shell;
};

} // namespace

TEST_F(SceneSwitch, EachSceneLoadsItsArchiveAndFreesItOnTheWayBack) {
  struct Case {
    const char* name;
    const char* archive;
    const char* screenView; // null: none is sent
    bool banner;
    // The button that leads back to the title; none: the scene is left through closeScene, as the pause menu does.
    const char* back;
  };
  const Case cases[] = {
      {"scenes::MapScene", "map", "map", true, nullptr},
      {"scenes::WindowsScene", "windows", "lab", true, "lab_mc/btn_back"},
      {"scenes::WindowsModScene", "windows", "mod-lab", true, "back_bt"},
      {"scenes::BattleScene", "menu_ingame", "battle", false, nullptr},
      {"scenes::IntroScene", "intro", nullptr, false, nullptr},
  };
  game().selectedTournament = FightTicket::tutorialFight();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The record of views keeps growing through the cases, so each case measures from its own
    // start. With 3 views before, a scene that sends one must leave 4, and the new one is at index
    // 3.
    const std::size_t viewsBefore = screenViews().size();
    game().showScene(c.name);
    EXPECT_NE(game().mMainMenu, nullptr) << "the title stays under the overlay while the archive loads";
    // The comic lifts the overlay when its first part starts, a second after its set-up.
    shell.driver.advance(1.1);
    ASSERT_NE(game().mCurrentScene, nullptr);
    EXPECT_EQ(game().currentShowingScene, c.name);
    EXPECT_EQ(game().mMainMenu, nullptr);
    // A non-null byte array means that the archive is held. The same call must answer null after
    // the way back, which is how the test sees the release.
    EXPECT_NE(Game::assets->getByteArray(c.archive), nullptr);
    EXPECT_EQ(game().mCurrentScene->x(), shell.main->mX);
    EXPECT_EQ(game().ads().bannerVisible(), c.banner);
    EXPECT_EQ(game().getChildByName("loading"), nullptr);
    // This is an ASSERT because the next check indexes the entry that must have been added.
    ASSERT_EQ(screenViews().size(), viewsBefore + (c.screenView ? 1 : 0));
    if (c.screenView) {
      EXPECT_EQ(screenViews()[viewsBefore], c.screenView);
    }

    if (c.back)
      shell.driver.tap(c.back);
    else
      game().closeScene();
    // After the tap or the direct closeScene, this one frame must be enough for the scene to go,
    // its archive to be freed and a title to stand again.
    shell.driver.frame();
    EXPECT_EQ(game().mCurrentScene, nullptr);
    EXPECT_EQ(Game::assets->getByteArray(c.archive), nullptr);
    EXPECT_EQ(game().currentShowingScene, "mainMenu");
    EXPECT_NE(game().mMainMenu, nullptr);
    EXPECT_EQ(screenViews().back(), "main_menu");
  }
}

TEST_F(SceneSwitch, ShowSceneWhileASceneExistsQueuesNothing) {
  game().showScene("scenes::MapScene");
  shell.driver.advance(0.5);
  // Counted after the map has had time to load, so any view added later could only come from the
  // second request.
  const std::size_t views = screenViews().size();
  game().showScene("scenes::BattleScene");
  shell.driver.advance(0.5);
  EXPECT_EQ(screenViews().size(), views);
  EXPECT_EQ(game().currentShowingScene, "scenes::MapScene");
  // The refused scene's archive must not even have been loaded.
  EXPECT_EQ(Game::assets->getByteArray("menu_ingame"), nullptr);
}

TEST_F(SceneSwitch, TwoRequestsBeforeTheArchiveLoadsMakeOneScene) {
  game().showScene("scenes::MapScene");
  game().showScene("scenes::MapScene");
  shell.driver.advance(0.5);
  // No frame runs between the two requests, so both arrive before the load is done. Each one
  // records its own screen view, which makes 2, yet only one scene may be built from them.
  EXPECT_EQ(std::count(screenViews().begin(), screenViews().end(), "map"), 2);
  EXPECT_EQ(scenesShown(game()), 1);
}

TEST_F(SceneSwitch, CloseSceneNoLeavesNothingShownAndTheOldName) {
  game().showScene("scenes::MapScene");
  shell.driver.advance(0.5);
  // The argument "no" asks for no successor: neither the title nor another scene is made. The
  // shown name stays that of the closed scene, so currentShowingScene alone does not prove that a
  // scene exists.
  game().closeScene("no");
  EXPECT_EQ(scenesShown(game()), 0);
  EXPECT_EQ(game().mMainMenu, nullptr);
  EXPECT_EQ(game().currentShowingScene, "scenes::MapScene");
}

TEST_F(SceneSwitch, CloseSceneToAnotherSceneByShortName) {
  game().showScene("scenes::MapScene");
  shell.driver.advance(0.5);
  game().selectedTournament = FightTicket::tutorialFight();
  // The name is given without "scenes::" and still leads to scenes::BattleScene. The map's archive
  // is freed at once, while the shown name changes only when the new scene has loaded, hence the
  // checks on both sides of the wait.
  game().closeScene("BattleScene");
  EXPECT_EQ(Game::assets->getByteArray("map"), nullptr);
  EXPECT_EQ(game().currentShowingScene, "scenes::MapScene");
  shell.driver.advance(0.5);
  EXPECT_EQ(game().currentShowingScene, "scenes::BattleScene");
  EXPECT_FALSE(game().ads().bannerVisible());
}

TEST_F(SceneSwitch, CloseSceneWhileTheArchiveLoadsGoesOnWithoutAScene) {
  game().showScene("scenes::MapScene");
  // Closing brings the title back at once but does not cancel the load under way, so a scene still
  // appears during the half second that follows.
  game().closeScene();
  EXPECT_EQ(game().currentShowingScene, "mainMenu");
  EXPECT_NE(game().mMainMenu, nullptr);
  shell.driver.advance(0.5);
  EXPECT_EQ(scenesShown(game()), 1);
}

TEST_F(SceneSwitch, UnknownNameIsTracedAndIgnored) {
  const std::size_t views = screenViews().size();
  game().showScene("scenes::ShopScene");
  shell.driver.advance(0.5);
  EXPECT_TRUE(shell.traced("no scene scenes::ShopScene"));
  EXPECT_EQ(screenViews().size(), views);
  EXPECT_EQ(game().currentShowingScene, "mainMenu");
}

TEST(SceneLoadFailure, IsTracedShownAndLeavesNoOverlay) {
  struct Case {
    const char* name;
    bool present; // the archive exists but is not a library
  };
  const Case cases[] = {{"missing archive", false}, {"broken archive", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shell shell;
    // The folder is changed before bootToTitle creates Main, so the game meets the damage from its
    // first frame on. Both kinds of damage must give the same trace and the same state.
    if (c.present)
      shell.folder.write("assets/map.zip", "not a library archive");
    else
      shell.folder.remove("assets/map.zip");
    shell.bootToTitle();
    Game& game = shell.game();
    game.showScene("scenes::MapScene");
    shell.driver.advance(1);
    EXPECT_TRUE(shell.traced("cannot load assets/map.zip"));
    EXPECT_EQ(game.getChildByName("loading"), nullptr);
    EXPECT_EQ(game.mCurrentScene, nullptr);
    EXPECT_EQ(game.currentShowingScene, "mainMenu");
    EXPECT_NE(game.mMainMenu, nullptr);
    EXPECT_EQ(game._ui->_yesFunction, "error");
    EXPECT_EQ(Game::assets->getByteArray("map"), nullptr);
  }
}

// The error dialog lives in the overlay's own library, so the system's message box names the file and the game
// ends; it never waits under the loading overlay, and the start-up chain that made the overlay finishes.
TEST(SceneLoadFailure, AnOverlayLibraryThatCannotBeBuiltLeavesNoOverlayAndEndsInAMessageBox) {
  const char* const cases[] = {"broken", "missing"};
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    Shell shell;
    // Wrapped in std::string because == on two const char pointers would compare addresses, not
    // letters.
    if (std::string(c) == "broken")
      shell.folder.write("assets/pauseShop.zip", "not a library archive");
    else
      shell.folder.remove("assets/pauseShop.zip");
    // Only enter is called here: bootToTitle throws when the title does not appear, and this start
    // is expected to end in an exit request instead.
    shell.enter();
    shell.driver.advance(5);
    EXPECT_TRUE(shell.traced("cannot load assets/pauseShop.zip"));
    EXPECT_EQ(shell.game().getChildByName("loading"), nullptr);
    EXPECT_NE(Game::soundManager, nullptr);
    const auto& boxes = shell.driver.platform().messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].message.find("assets/pauseShop.zip"), std::string::npos) << boxes[0].message;
    EXPECT_TRUE(shell.driver.platform().exitRequested());
    EXPECT_EQ(shell.driver.platform().exitStatus(), 1);
  }
}

TEST(SceneLoadFailure, BackOnTheTitleItsParticlesRunAgain) {
  Shell shell;
  shell.folder.remove("assets/intro.zip");
  shell.bootToTitle();
  Game& game = shell.game();
  // Reads mMainMenu anew on each call, so the later count is taken from the menu that stands after
  // the failure, even if it is another object. The title must be shown when it is called.
  const auto running = [&] {
    int systems = 0;
    for (const auto& child : game.mMainMenu->children())
      systems += dynamic_cast<engine::ParticleSystem*>(child.get()) != nullptr;
    return systems;
  };
  // Makes sure that there are particles to lose; otherwise the last check would say nothing about
  // the failed switch.
  ASSERT_GT(running(), 0);
  shell.driver.tap("play_bt");
  shell.driver.advance(1);
  EXPECT_TRUE(shell.traced("cannot load assets/intro.zip"));
  EXPECT_GT(running(), 0);
}

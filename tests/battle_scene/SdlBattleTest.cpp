// A fight played through the desktop's own input path on a wide window: the game runs on the SDL platform with an
// SDL window (SDL's dummy video driver), and every click is an event on SDL's queue.
#include "BattleRun.h"
#include "GameTesting.h"
#include "creatures/CreaturesManager.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/platform/SdlWindow.h"
#include "engine/testing/SdlEvents.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine::synthetic;

namespace {

class SdlBattle : public ::testing::Test {
protected:
  void SetUp() override {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    platform.useWindowSize({window.pixelWidth(), window.pixelHeight()});
    main = std::make_unique<Main>(engine::Services{driver.loop(), platform, driver.audio()}, folder.path());
    runUntilTitle(driver);
  }

  void TearDown() override { main.reset(); }

  void step() {
    window.poll(driver.engine());
    driver.frame();
  }

  // The mouse moves over the object's centre, presses and lets go, a few frames apart, as a player clicks.
  void click(std::string_view path) {
    const engine::Point centre = driver.centreOf(*driver.find(path));
    const engine::Stage& stage = driver.stage();
    const int x = static_cast<int>(std::lround(centre.x * window.pixelWidth() / stage.stageWidth()));
    const int y = static_cast<int>(std::lround(centre.y * window.pixelHeight() / stage.stageHeight()));
    pushMouseMotion(x, y);
    step();
    pushMouseButton(SDL_MOUSEBUTTONDOWN, x, y);
    step();
    pushMouseButton(SDL_MOUSEBUTTONUP, x, y);
    step();
  }

  bool stepUntil(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames && !done(); ++i)
      step();
    return done();
  }

  engine::Driver driver;
  AppFolder folder;
  engine::SdlPlatform platform{driver.loop(), "Korvaxa", "Korvaxa2", folder.path() / "save"};
  engine::SdlWindow window{"battle", 1280, 720};
  std::unique_ptr<Main> main;
};

} // namespace

TEST_F(SdlBattle, ASkillClickedWithTheMouseOnAWideWindowIsPlayed) {
  Game& game = *Game::inst;
  ASSERT_GT(Main::inst->mX, 0) << "a 16:9 window widens the stage";
  game.gameVars.showPrefight = false;
  game.selectedTournament = FightTicket{
      .tournament = "europe1", .enemy = *CreaturesManager::inst->enemyCreatures.returnCreatureById("europe1-1")};
  game.showScene("scenes::BattleScene");
  const auto fight = [&] {
    auto* battle = dynamic_cast<scenes::BattleScene*>(game.mCurrentScene.get());
    return battle ? battle->engine() : nullptr;
  };
  ASSERT_TRUE(stepUntil([&] { return fight() && fight()->handlersAttached(); }, 600));
  driver.screenshot((BattleRun::screenshotFolder() / "battle_wide.png").string());
  const int energy = fight()->energy;
  const int cost = fight()->cost(0);
  click("battle/ui/skill0");
  EXPECT_EQ(fight()->energy, energy - cost);
  EXPECT_FALSE(fight()->handlersAttached());
}

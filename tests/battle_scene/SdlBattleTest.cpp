// A fight played through the desktop's own input path on a wide window: the game runs on the SDL platform with an
// SDL window (SDL's dummy video driver), and every click is an event on SDL's queue.
#include "BattleRun.h"
#include "SdlGame.h"
#include "model/creatures/CreaturesManager.h"

#include <gtest/gtest.h>

namespace {

class SdlBattle : public ::testing::Test {
protected:
  void SetUp() override { sdl.boot(); }

  bool stepUntil(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames && !done(); ++i)
      sdl.step();
    return done();
  }

  SdlGame sdl{1280, 720};
};

} // namespace

TEST_F(SdlBattle, ASkillClickedWithTheMouseOnAWideWindowIsPlayed) {
  Game& game = *Game::inst;
  ASSERT_GT(Main::inst->mX, 0) << "a 16:9 window widens the stage";
  game.gameVars.showPrefight = false;
  game.selectedTournament =
      FightTicket::cupFight("europe1", *CreaturesManager::inst->enemyCreatures.returnCreatureById("europe1-1"));
  game.showScene("scenes::BattleScene");
  const auto fight = [&] {
    auto* battle = dynamic_cast<scenes::BattleScene*>(game.mCurrentScene.get());
    return battle ? battle->engine() : nullptr;
  };
  ASSERT_TRUE(stepUntil([&] { return fight() && fight()->handlersAttached(); }, 600));
  sdl.driver.screenshot((BattleRun::screenshotFolder() / "battle_wide.png").string());
  const int energy = fight()->energy;
  const int cost = fight()->cost(0);
  sdl.click("battle/ui/skill0");
  EXPECT_EQ(fight()->energy, energy - cost);
  EXPECT_FALSE(fight()->handlersAttached());
}

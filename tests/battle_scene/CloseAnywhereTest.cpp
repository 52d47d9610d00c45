#include "BattleRun.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/Random.h"
#include "online/MobileAdsAndInapps.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace {

class CloseAnywhere : public testing::Test {
protected:
  void SetUp() override { run.game().gameVars.showPrefight = false; }

  // Closes the battle the way the pause menu does, lets every load still under way arrive, and checks that
  // nothing of the fight is left.
  void closeAndCheck(const std::string& when) {
    SCOPED_TRACE(when);
    std::weak_ptr<scenes::Scene> scene = run.game().mCurrentScene;
    run.game().closeScene();
    run.driver().advance(1);
    EXPECT_TRUE(scene.expired()) << "something still holds the scene";
    EXPECT_EQ(run.game().mCurrentScene, nullptr);
    EXPECT_EQ(run.game().currentShowingScene, "mainMenu");
    EXPECT_EQ(run.game().getChildByName("loading"), nullptr) << "the loading overlay stays";
    engine::AssetManager& store = *Game::assets;
    for (const char* archive : {"menu_ingame", "dog", "europe_enemies"})
      EXPECT_EQ(store.getByteArray(archive), nullptr) << archive;
    for (int arena = 1; arena <= 17; ++arena) {
      char name[16];
      std::snprintf(name, sizeof name, "arena_%02d_opt", arena);
      EXPECT_EQ(store.getTexture(name), nullptr) << name;
    }
  }

  BattleRun run;
};

} // namespace

TEST_F(CloseAnywhere, AtEachStepOfTheLoadingChain) {
  // Each completion of the chain arrives on a later turn of the loop, so one frame more reaches one step more.
  for (int frames = 0;; ++frames) {
    run.cupTicket("europe1-1");
    run.showBattle();
    // The shell makes the scene once its archive is in; a close before that is no close of the battle.
    ASSERT_TRUE(run.runUntil([&] { return run.scene() != nullptr; }, 1));
    for (int k = 0; k < frames; ++k)
      run.driver().frame();
    const bool started = run.engine() && run.engine()->gameStarted;
    closeAndCheck("after " + std::to_string(frames) + " frames");
    if (started || frames > 60) {
      EXPECT_TRUE(started);
      EXPECT_GE(frames, 4) << "the arena, both libraries and the interface load one after another";
      break;
    }
  }
}

TEST_F(CloseAnywhere, AtRandomTimesOfTheFightTheOfferAndTheResults) {
  engine::Random random(20261227);
  for (int run_ = 0; run_ < 50; ++run_) {
    // Half the fights are lost at their first turn with a video ready: the offer, then the results.
    const bool lose = run_ % 2 == 0;
    scriptRewardedVideo(lose);
    run.cupTicket("europe1-1");
    run.showBattle();
    const double at = random.next() * (lose ? 12 : 20);
    const double end = run.now() + at;
    run.runUntil(
        [&] {
          BattleEngine* fight = run.engine();
          if (fight && lose && fight->canShowWinLoseScreen && !fight->showingWinLoseScreen)
            fight->playerLife = 0;
          if (fight && !lose && fight->handlersAttached())
            run.driver().tap("battle/ui/skill0");
          return run.now() >= end;
        },
        at + 1, 0.05);
    closeAndCheck("fight " + std::to_string(run_) + " at " + std::to_string(at) + " s");
  }
}

/*
 * Steps the game through start-up on the headless driver and checks what is shown, traced and
 * requested at each stage. `enter` stops early enough to see the first loading picture and bar,
 * `framesUntil` moves on to a chosen point, and `boot` goes on to the title. Further tables check
 * the stage's size and margin for several screens, the bar's place on each platform and the limits
 * of its ratio.
 */
#include "Scenario.h"
#include "engine/core/MainLoop.h"
#include "engine/display/Image.h"
#include "game/MainMenu.h"
#include "online/MobileAdsAndInapps.h"
#include "sound/SoundManager.h"
#include "utils/ProgressBar.h"

#include <gtest/gtest.h>

namespace {

// Looks only at the overlay's direct children and returns null when there is no bar among them.
// The overlay keeps ownership, so the pointer must not be used once the loading picture has gone.
ProgressBar* progressBarOf(engine::Engine& engine) {
  for (const auto& child : engine.nativeOverlay().children())
    if (auto* bar = dynamic_cast<ProgressBar*>(child.get()))
      return bar;
  return nullptr;
}

// Index of the first trace line holding `fragment`, or -1.
int traceIndex(const Scenario& shell, std::string_view fragment) {
  const auto& lines = shell.driver.traceLines();
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(fragment) != std::string::npos)
      return static_cast<int>(i);
  return -1;
}

} // namespace

TEST(StartUp, FirstQueueFillsTheBarThenTheLoadingPictureGoes) {
  Scenario shell;
  shell.enter();
  engine::Engine& engine = shell.main->engine();
  ASSERT_NE(progressBarOf(engine), nullptr);
  EXPECT_EQ(progressBarOf(engine)->ratio(), 0);
  ASSERT_TRUE(framesUntil(
      shell.driver, [] { return Game::assets != nullptr; }, "the first queue"));
  EXPECT_EQ(progressBarOf(engine)->ratio(), 1);
  // The overlay still holds both of its children when the queue completes; they go within the next
  // 0.15 s, not in the same frame.
  EXPECT_EQ(engine.nativeOverlay().numChildren(), 2);
  shell.driver.advance(0.15);
  EXPECT_EQ(engine.nativeOverlay().numChildren(), 0);
}

TEST(StartUp, ChainRunsInOrderAndTheTitleFollowsTwoSecondsAfterTheOverlay) {
  Scenario shell;
  shell.enter();
  auto& juggler = shell.driver.loop().juggler();
  // The overlay interface calls back inside a frame, before that frame advances the animation clock.
  double clockBefore = 0;
  ASSERT_TRUE(stepUntil([&] { return shell.traced("language: "); },
                        [&] {
                          // Read before every frame, so when the loop ends this holds the time at
                          // which the callback ran. Reading it after the frame would put the
                          // two-second wait one frame too late.
                          clockBefore = juggler.elapsedTime();
                          shell.driver.frame();
                        },
                        "the overlay interface"));
  const double uiReadyAt = clockBefore;
  EXPECT_EQ(shell.game().currentShowingScene, "");
  ASSERT_NE(shell.game().getChildByName("loading"), nullptr);

  // One long frame that stops a millisecond short of the two seconds. If the callback ran at 3.0
  // and the clock now stands at 3.0167, the frame lasts 3.0 + 2 - 3.0167 - 0.001 = 1.9823 s. The
  // title must not be there yet; the next millisecond brings it.
  shell.driver.frame(uiReadyAt + 2 - juggler.elapsedTime() - 0.001);
  EXPECT_EQ(shell.game().currentShowingScene, "");
  EXPECT_EQ(shell.game().mMainMenu, nullptr);
  shell.driver.frame(0.001);
  EXPECT_EQ(shell.game().currentShowingScene, "mainMenu");
  ASSERT_NE(shell.game().mMainMenu, nullptr);
  EXPECT_EQ(shell.game().getChildByName("loading"), nullptr);

  // The positions in the trace prove the order of the chain: the ads front comes first, then the
  // device's language is read, then the texts for it are created.
  const int houseAds = traceIndex(shell, "house ads: no feed address");
  const int language = traceIndex(shell, "language: en");
  const int activated = traceIndex(shell, "= lang created eng");
  EXPECT_LT(houseAds, language);
  EXPECT_LT(language, activated);
  EXPECT_EQ(headlessPlatform().analytics().screenViews(), (std::vector<std::string>{"starting game", "main_menu"}));
  // The banner is asked for during start-up and hidden again by the last command, which is why it
  // is not visible on the title.
  EXPECT_EQ(shell.game().ads().adCommands(),
            (std::vector<std::string>{"bannerVisibleTrue", "preloadInterstitial", "showBanner", "bannerVisibleFalse"}));
  EXPECT_FALSE(shell.game().ads().bannerVisible());
  EXPECT_EQ(Game::soundManager->currentPlayingBg, "menu");
}

TEST(StartUp, ADeviceLanguageThatCannotBeReadIsTracedAndTheGameStartsInEnglish) {
  Scenario shell;
  // Has to come before `boot`, because the language is read during start-up.
  shell.driver.platform().refuseLanguageCode("no locale service");
  shell.boot();
  // `traced` gives a number of lines, so this also checks that the failure is told only once.
  EXPECT_EQ(shell.traced("The device's language failed, ignored: no locale service"), 1);
  EXPECT_EQ(shell.game().gameVars.language, "eng");
  EXPECT_TRUE(shell.traced("= lang created eng"));
}

TEST(StartUp, FinishedLabTutorialOffersAHouseAdAndShowsTheBannerWithoutOne) {
  Scenario shell;
  shell.enter();
  ASSERT_TRUE(framesUntil(
      shell.driver, [&] { return shell.traced("language: "); }, "the overlay interface"));
  // Set between the overlay interface and the title, so that the title's choice between a house ad
  // and the banner already sees the finished tutorial.
  shell.game().gameVars.tutorial.lab_new = -1;
  shell.boot();
  // No house ad has loaded, so the front asks for the banner itself rather than through a command.
  EXPECT_EQ(shell.game().ads().adCommands(), (std::vector<std::string>{"bannerVisibleTrue", "preloadInterstitial"}));
  EXPECT_TRUE(shell.game().ads().bannerVisible());
}

TEST(StageArithmetic, MarginAndStageWidthFollowTheScreen) {
  struct Case {
    const char* name;
    int width;
    int height;
    double mX;
    double stageWidth;
  };
  // The stage is always 600 high and its width follows the screen's shape: 1920 / 1080 * 600 =
  // 1066.67. The margin is half of what exceeds 800, here (1066.67 - 800) / 2 = 133.33. At 5:4 the
  // stage is 750 wide, less than 800, and the margin stays 0 instead of going negative.
  const Case cases[] = {
      {"4:3", 1024, 768, 0, 800},
      {"16:9 full HD", 1920, 1080, 133.333333, 1066.666667},
      {"16:9 small", 1280, 720, 133.333333, 1066.666667},
      {"5:4", 1280, 1024, 0, 750},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario shell({.screenWidth = c.width, .screenHeight = c.height});
    shell.enter();
    EXPECT_NEAR(shell.main->mX, c.mX, 1e-6);
    EXPECT_NEAR(shell.main->engine().stage().stageWidth(), c.stageWidth, 1e-6);
    EXPECT_EQ(shell.main->engine().stage().stageHeight(), 600);
    const auto& overlay = shell.main->engine().nativeOverlay();
    ASSERT_EQ(overlay.numChildren(), 2);
    // The first child moves with the margin, to -400 at 4:3 and about -266.67 at 16:9, while the
    // second is as wide as the screen in pixels, not as the stage.
    EXPECT_EQ(overlay.getChildAt(0)->x(), -400 + shell.main->mX);
    EXPECT_EQ(overlay.getChildAt(1)->width(), c.width);
  }
}

TEST(StageArithmetic, ProgressBarSitsAtTheBottomOnIos) {
  struct Case {
    const char* platform;
    double barY;
  };
  const Case cases[] = {{"android", 0}, {"desktop", 0}, {"ios", 590}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platform);
    Scenario shell({.platformName = c.platform});
    shell.enter();
    EXPECT_EQ(progressBarOf(shell.main->engine())->y(), c.barY);
  }
}

TEST(ProgressBarRatio, IsClampedToTheBar) {
  struct Case {
    double set;
    double read;
  };
  // Values outside 0 to 1 are pulled to the nearer end: -0.5 reads back as 0 and 3 as 1. The ends
  // themselves and values between them come back unchanged.
  const Case cases[] = {{-0.5, 0}, {0, 0}, {0.25, 0.25}, {1, 1}, {3, 1}};
  const auto bar = ProgressBar::create(400, 10);
  for (const Case& c : cases) {
    bar->setRatio(c.set);
    EXPECT_EQ(bar->ratio(), c.read) << c.set;
  }
}

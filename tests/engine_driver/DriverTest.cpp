/*
 * Checks the test driver against a running engine: finding objects by name path, tapping,
 * pinching, advancing time and taking a screenshot. The fixture starts the engine on a small scene
 * and runs one frame before the test body. The button's listener records the phases of the touches
 * in each event it gets, so a test can tell one event with two touches from two events.
 */
#include "engine/testing/Driver.h"

#include "engine/anim/Juggler.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/TouchEvent.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// A panel with a button, and a screen-wide layer that can be put over it.
struct Scene {
  std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
  std::shared_ptr<Sprite> panel = std::make_shared<Sprite>();
  std::shared_ptr<Quad> button = std::make_shared<Quad>(100, 40, 0x00FF00);
  std::shared_ptr<Quad> cover = std::make_shared<Quad>(800, 600, 0x000000);
  std::vector<std::vector<TouchPhase>> events;

  Scene() {
    panel->setName("panel");
    panel->setPosition(200, 100);
    button->setName("buy_btn");
    button->setPosition(50, 50);
    panel->addChild(button);
    root->addChild(panel);
    cover->setName("cover");
    cover->setAlpha(0);
    cover->setVisible(false);
    root->addChild(cover);
    button->addEventListener(Event::TOUCH, [this](Event& e) {
      std::vector<TouchPhase> phases;
      for (const Touch& t : static_cast<TouchEvent&>(e).touches())
        phases.push_back(t.phase);
      events.push_back(phases);
    });
  }
};

struct DriverTest : ::testing::Test {
  Driver driver;
  Scene scene;
  // Declared last so that it is destroyed first, while the driver whose services it was given and
  // the scene its callback returns are still there.
  std::unique_ptr<Engine> engine;

  void SetUp() override {
    engine = std::make_unique<Engine>(driver.services(), 800, 600, [this] { return scene.root; });
    engine->start();
    driver.frame();
  }
};

} // namespace

TEST_F(DriverTest, FindsObjectsByNamePathBelowEachOther) {
  EXPECT_EQ(driver.find("panel/buy_btn").get(), scene.button.get());
  EXPECT_EQ(driver.find("buy_btn").get(), scene.button.get());
  EXPECT_EQ(driver.tryFind("cover/buy_btn"), nullptr);
  EXPECT_THROW(driver.find("panel/sell_btn"), std::runtime_error);
}

TEST_F(DriverTest, TapGoesThroughTheHitTestAtTheObjectsCentre) {
  // 200 + 50 + 100 / 2 = 300 across and 100 + 50 + 40 / 2 = 170 down.
  const Point centre = driver.centreOf(*scene.button);
  EXPECT_DOUBLE_EQ(centre.x, 300);
  EXPECT_DOUBLE_EQ(centre.y, 170);
  driver.tap("panel/buy_btn");
  ASSERT_EQ(scene.events.size(), 3u);
  // A mouse is over the button before it presses there.
  EXPECT_EQ(scene.events[0], std::vector{TouchPhase::Hover});
  EXPECT_EQ(scene.events[1], std::vector{TouchPhase::Began});
  EXPECT_EQ(scene.events[2], std::vector{TouchPhase::Ended});
}

TEST_F(DriverTest, ACoveredButtonCannotBeTapped) {
  scene.cover->setVisible(true); // transparent, but still hit
  EXPECT_THROW(driver.tap("buy_btn"), std::runtime_error);
  // The refused tap must not leave even a hover behind.
  EXPECT_TRUE(scene.events.empty());
  scene.cover->setTouchable(false);
  EXPECT_NO_THROW(driver.tap("buy_btn"));
}

TEST_F(DriverTest, PinchMovesBothTouchesInOneEvent) {
  driver.pinch(driver.centreOf(*scene.button), 20, 60, 3);
  ASSERT_EQ(scene.events.size(), 5u);
  EXPECT_EQ(scene.events[0], (std::vector{TouchPhase::Began, TouchPhase::Began}));
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(scene.events[i], (std::vector{TouchPhase::Moved, TouchPhase::Moved}));
  EXPECT_EQ(scene.events[4], (std::vector{TouchPhase::Ended, TouchPhase::Ended}));
}

TEST_F(DriverTest, AdvanceRunsWholeFramesAndLandsOnTheTimeAskedFor) {
  const auto before = driver.loop().elapsedUs();
  int frames = 0;
  scene.root->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++frames; });
  driver.advance(2.0);
  EXPECT_EQ(frames, 120);
  EXPECT_EQ(driver.loop().elapsedUs() - before, 2'000'000);
  // 25 ms is one whole frame of 1/60 s and about 8.3 ms more, so a second, shorter step makes up
  // the rest: 120 + 2 = 122 frames, ending exactly on 2,025,000 us.
  driver.advance(0.025);
  EXPECT_EQ(frames, 122);
  EXPECT_EQ(driver.loop().elapsedUs() - before, 2'025'000);
}

TEST_F(DriverTest, StoppedEngineKeepsTimersButNotTheAnimationClock) {
  int ticks = 0;
  Timer timer(100);
  timer.onTimer = [&] { ++ticks; };
  timer.start();
  bool called = false;
  driver.loop().juggler().delayCall([&] { called = true; }, 0.5);
  engine->stop();
  // A second is enough for ten 100 ms ticks and is twice the delayed call's 0.5 s, but this time
  // does not count for the call: it needs a further 0.5 s once the engine runs again.
  driver.advance(1.0);
  EXPECT_EQ(ticks, 10);
  EXPECT_FALSE(called);
  engine->start();
  driver.advance(0.5);
  EXPECT_TRUE(called);
}

TEST_F(DriverTest, ScreenshotWritesTheFrameAsPng) {
  const auto path = std::filesystem::temp_directory_path() / "korvaxa-driver-shot.png";
  // A file left by an earlier run could otherwise satisfy the check.
  std::filesystem::remove(path);
  driver.screenshot(path.string());
  std::ifstream in(path, std::ios::binary);
  char magic[8] = {};
  in.read(magic, 8);
  // A PNG file starts with the byte 0x89 and then the letters PNG, hence the offset of one; a
  // failed read leaves the zeros, which do not match.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

/*
 * Drives the running game headless and checks the loading overlay around creature library loads,
 * for a load that completes and for an archive that is missing. Requests go through the registry
 * or straight to a creature, and the frames advanced by the driver let the queued work finish. A
 * display object named loading stands for the overlay.
 */
#include "model/creatures/CreaturesManager.h"
#include "engine/testing/Driver.h"
#include "game/Game.h"
#include "game/Main.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The real game booted headless on the generated assets, up to the title screen.
class BootedGame : public ::testing::Test {
protected:
  BootedGame() { driver.advance(4); }

  bool overlayShown() const { return driver.tryFind("loading") != nullptr; }

  // Declared before main, whose constructor needs the driver's services and which must be
  // destroyed first.
  engine::Driver driver;
  Main main{driver.services(), std::filesystem::path(std::getenv("KORVAXA_ASSETS")).parent_path()};
};

TEST_F(BootedGame, ALibraryRequestShowsTheOverlayUntilItsCallbackAlsoWhenTheLibraryIsBuilt) {
  ASSERT_NE(CreaturesManager::inst, nullptr);
  ASSERT_FALSE(overlayShown());
  std::shared_ptr<zembra::Library> first;
  for (const char* round : {"first load", "library built"}) {
    int calls = 0;
    // Starts true so that a callback that never runs fails the check too.
    bool overlayAtCallback = true;
    CreaturesManager::inst->loadCreatureLibrary(
        [&] {
          ++calls;
          overlayAtCallback = overlayShown();
        },
        -1, "turtle");
    EXPECT_TRUE(overlayShown()) << round;
    driver.advance(2);
    EXPECT_EQ(calls, 1) << round;
    EXPECT_FALSE(overlayAtCallback) << round;
    if (!first)
      first = CreaturesManager::inst->getLibrary("turtle");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CreaturesManager::inst->getLibrary("turtle"), first) << round;
  }
  CreaturesManager::inst->getInst("turtle")->disposeLibrary();
}

TEST_F(BootedGame, AnArchiveThatCannotBeLoadedIsReportedInsteadOfLeavingTheOverlayUp) {
  engine::Random random;
  Creature missing(random, "no_such_creature");
  int calls = 0;
  // Raised by hand, because the load below bypasses the registry.
  Game::inst->showLoading(0);
  missing.loadLibrary([&] { ++calls; });
  driver.advance(2);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(overlayShown());
  const auto& lines = driver.traceLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("cannot load assets/no_such_creature.zip") != std::string::npos;
  }));
}

} // namespace

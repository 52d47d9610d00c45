/*
 * Runs the game frame by frame to a wanted state, and sets the headless platform's local backends
 * to the answers that a test wants.
 */
#include "GameTesting.h"

#include "engine/platform/HeadlessPlatform.h"
#include "engine/testing/Driver.h"
#include "game/Game.h"

#include <stdexcept>

void runUntilTitle(engine::Driver& driver) {
  // The instance is tested first because it can still be null in the first frames. The limit is
  // stepUntil's default of 600 steps, here one frame each.
  if (!framesUntil(
          driver, [] { return Game::inst && Game::inst->currentShowingScene == "mainMenu"; }, "the title screen"))
    throw std::runtime_error("the title screen was not shown within 10 s");
}

testing::AssertionResult framesUntil(engine::Driver& driver, const std::function<bool()>& done, const char* what) {
  return stepUntil(
      done, [&] { driver.frame(); }, what);
}

engine::HeadlessPlatform& headlessPlatform() {
  // Throws std::bad_cast when the running engine is not on the headless platform.
  return dynamic_cast<engine::HeadlessPlatform&>(engine::Engine::current()->services().platform);
}

void scriptEnergyVideo(MobileAdsAndInapps::EnergyVideo answer) {
  using Answer = MobileAdsAndInapps::EnergyVideo;
  engine::LocalVideoAdNetwork& video = headlessPlatform().videoAdNetwork();
  // Three switches make up the answer: Failed has a video to show but grants no reward, while
  // Rewarded has both.
  video.isAvailable = answer != Answer::NotSupported;
  video.fill = answer == Answer::Rewarded || answer == Answer::Failed;
  video.rewardGranted = answer == Answer::Rewarded;
}

void scriptRewardedVideo(bool loaded) {
  engine::LocalAdNetwork& ads = headlessPlatform().adNetwork();
  // Passing false does not take away a network that was available; it only leaves nothing loaded.
  ads.isAvailable = ads.isAvailable || loaded;
  ads.watchToEnd = true;
  ads.setRewardedLoaded(loaded);
}

void scriptSignedInGameService() {
  engine::LocalGameService& service = headlessPlatform().gameService();
  service.isSupported = true;
  service.setSignedIn(true);
}

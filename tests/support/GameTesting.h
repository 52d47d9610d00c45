#pragma once

#include "AppFolder.h"
#include "Screenshots.h"
#include "WaitLoop.h"
#include "engine/platform/HeadlessPlatform.h"
#include "online/MobileAdsAndInapps.h"

#include <functional>
#include <string>

namespace engine {
class Driver;
}

// Runs frames until the title screen is shown; throws std::runtime_error when it is not within 10 s.
void runUntilTitle(engine::Driver& driver);
// Runs frames until `done()` holds, failing after 10 s of frames.
testing::AssertionResult framesUntil(engine::Driver& driver, const std::function<bool()>& done, const char* what);

// The headless platform of the game running, whose local backends record the ads, analytics and game-service
// requests and answer as scripted.
engine::HeadlessPlatform& headlessPlatform();
// The next energy video answers `answer`.
void scriptEnergyVideo(MobileAdsAndInapps::EnergyVideo answer);
// A rewarded video is loaded and watched to its end (or none is loaded).
void scriptRewardedVideo(bool loaded);
// The game service is there and signed in, so that every request reaches it.
void scriptSignedInGameService();

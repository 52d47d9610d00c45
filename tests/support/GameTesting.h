#pragma once

#include "WaitLoop.h"
#include "engine/platform/HeadlessPlatform.h"
#include "online/MobileAdsAndInapps.h"

#include <filesystem>
#include <functional>
#include <string>

namespace engine {
class Driver;
}

// A private application folder: every generated asset linked in, so that a test may replace or remove one
// file without touching the build's.
class AppFolder {
public:
  AppFolder();
  ~AppFolder();
  AppFolder(const AppFolder&) = delete;
  AppFolder& operator=(const AppFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // `relative` as "assets/map.zip" or "assets/textures/cover.jpg".
  void write(const std::string& relative, const std::string& bytes);
  void remove(const std::string& relative);

private:
  // A linked folder on the way to `relative` becomes a folder of links, so that a change inside it leaves the
  // build's own files as they are.
  void ownFolders(const std::string& relative);

  std::filesystem::path path_;
};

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

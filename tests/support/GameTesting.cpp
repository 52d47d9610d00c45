#include "GameTesting.h"

#include "engine/platform/HeadlessPlatform.h"
#include "engine/testing/Driver.h"
#include "game/Game.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

AppFolder::AppFolder() {
  const fs::path generated = std::getenv("KORVAXA_ASSETS");
  std::random_device seed;
  path_ = fs::temp_directory_path() / ("korvaxa-app-" + std::to_string(seed()));
  fs::create_directories(path_ / "assets");
  for (const auto& entry : fs::directory_iterator(generated))
    fs::create_symlink(entry.path(), path_ / "assets" / entry.path().filename());
}

AppFolder::~AppFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void AppFolder::write(const std::string& relative, const std::string& bytes) {
  remove(relative);
  std::ofstream(path_ / relative, std::ios::binary) << bytes;
}

void AppFolder::remove(const std::string& relative) {
  ownFolders(relative);
  fs::remove(path_ / relative);
}

void AppFolder::ownFolders(const std::string& relative) {
  fs::path folder = path_;
  for (const auto& part : fs::path(relative).parent_path()) {
    folder /= part;
    if (!fs::is_symlink(folder))
      continue;
    const fs::path linked = fs::read_symlink(folder);
    fs::remove(folder);
    fs::create_directory(folder);
    for (const auto& entry : fs::directory_iterator(linked))
      fs::create_symlink(entry.path(), folder / entry.path().filename());
  }
}

void runUntilTitle(engine::Driver& driver) {
  if (!framesUntil(
          driver, [] { return Game::inst && Game::inst->currentShowingScene == "mainMenu"; }, "the title screen"))
    throw std::runtime_error("the title screen was not shown within 10 s");
}

testing::AssertionResult framesUntil(engine::Driver& driver, const std::function<bool()>& done, const char* what) {
  return stepUntil(
      done, [&] { driver.frame(); }, what);
}

engine::HeadlessPlatform& headlessPlatform() {
  return dynamic_cast<engine::HeadlessPlatform&>(engine::Engine::current()->services().platform);
}

void scriptEnergyVideo(MobileAdsAndInapps::EnergyVideo answer) {
  using Answer = MobileAdsAndInapps::EnergyVideo;
  engine::LocalVideoAdNetwork& video = headlessPlatform().videoAdNetwork();
  video.isAvailable = answer != Answer::NotSupported;
  video.fill = answer == Answer::Rewarded || answer == Answer::Failed;
  video.rewardGranted = answer == Answer::Rewarded;
}

void scriptRewardedVideo(bool loaded) {
  engine::LocalAdNetwork& ads = headlessPlatform().adNetwork();
  ads.isAvailable = ads.isAvailable || loaded;
  ads.watchToEnd = true;
  ads.setRewardedLoaded(loaded);
}

void scriptSignedInGameService() {
  engine::LocalGameService& service = headlessPlatform().gameService();
  service.isSupported = true;
  service.setSignedIn(true);
}

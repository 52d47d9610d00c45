/*
 * Adds Game Center's ids and score answers to the shared service front, using signal key 1 beside
 * the base's 0.
 */
#include "online/PlatformServicesGameCenter.h"

#include "engine/platform/GameService.h"
#include "online/AdsHost.h"

namespace {

PlatformServices::Ids gameCenterIds() {
  return {"kvx2pvppoints",
          {"kvx2europecup", "kvx2africacup", "kvx2asiacup", "kvx2sacup", "kvx2oceaniacup", "kvx2nacup", "kvx2dog",
           "kvx2cat", "kvxpvp", "kvxpvp25"}};
}

} // namespace

PlatformServicesGameCenter::PlatformServicesGameCenter(engine::GameService& service, AdsHost& host)
    : PlatformServices(service, host, gameCenterIds()) {
  // The base is complete here, so this class's own check runs. An unusable service gets no banners
  // and no score handlers.
  if (!usable())
    return;
  service_.enableAchievementBanners();
  service_.scoreReported.connect({this, 1}, [this] { showLeaderboard(); });
  service_.scoreReportFailed.connect(
      {this, 1}, [this](int error) { host_.showError("Score report failed,errorID=" + std::to_string(error)); });
}

PlatformServicesGameCenter::~PlatformServicesGameCenter() {
  service_.scoreReported.disconnect({this, 1});
  service_.scoreReportFailed.disconnect({this, 1});
}

// Stricter than the base: the service must be offered as well as supported.
bool PlatformServicesGameCenter::usable() const {
  return service_.supported() && service_.offered();
}

/*
 * Each public call passes one gate that drops it on an unusable device and otherwise starts a
 * sign-in when the player is signed out. The answer to that sign-in comes back through the
 * service's signals, where waiting achievements are sent.
 */
#include "online/PlatformServices.h"

#include "engine/core/Trace.h"
#include "engine/platform/GameService.h"

#include <utility>

PlatformServices::PlatformServices(engine::GameService& service, AdsHost& host, Ids ids)
    : service_(service), host_(host), ids_(std::move(ids)) {
  // The hook runs before the waiting achievements go out, and the exchange empties the list first,
  // so the next sign-in does not send them again.
  service_.signedIn.connect({this, 0}, [this](const std::string& name) {
    // The player's name and ids are personal: none of them goes to the trace.
    engine::trace("game service: signed in");
    signedIn(name);
    for (const std::string& id : std::exchange(pendingAchievements_, {}))
      service_.unlockAchievement(id);
  });
  service_.signInFailed.connect(
      {this, 0}, [](const std::string& reason) { engine::trace("game service: sign-in failed: " + reason); });
}

PlatformServices::~PlatformServices() {
  // The handlers capture this object, so they must be gone before it is.
  service_.signedIn.disconnect({this, 0});
  service_.signInFailed.disconnect({this, 0});
}

bool PlatformServices::usable() const {
  return service_.supported();
}

void PlatformServices::signedIn(const std::string&) {}

bool PlatformServices::passSignIn() {
  if (!usable())
    return false;
  if (service_.isSignedIn())
    return true;
  signIn();
  return false;
}

void PlatformServices::signIn() {
  if (usable())
    service_.signIn();
}

void PlatformServices::submitScore(int num) {
  if (passSignIn())
    service_.submitScore(ids_.LEADERBOARD_ID, num);
}

void PlatformServices::unlockAchievement(const std::string& id) {
  std::string achievement;
  // The index counts from 0 and the names from 1: "ach3_id" picks achievements[2]. An unknown name
  // leaves the text empty and returns below without starting a sign-in.
  for (std::size_t i = 0; i < ids_.achievements.size(); ++i)
    if (id == "ach" + std::to_string(i + 1) + "_id")
      achievement = ids_.achievements[i];
  if (achievement.empty() || !usable())
    return;
  if (passSignIn())
    service_.unlockAchievement(achievement);
  else
    pendingAchievements_.push_back(achievement);
}

void PlatformServices::showLeaderboard() {
  if (passSignIn())
    service_.showLeaderboard(ids_.LEADERBOARD_ID);
}

void PlatformServices::showAchievements() {
  if (passSignIn())
    service_.showAchievements();
}

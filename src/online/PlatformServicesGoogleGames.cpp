#include "online/PlatformServicesGoogleGames.h"

#include "model/GameVars.h"
#include "online/AdsHost.h"

namespace {

// The maker's account ids are build settings; these placeholders name the fields they stand for.
PlatformServices::Ids playGamesIds() {
  return {"play-leaderboard-pvppoints",
          {"play-ach1", "play-ach2", "play-ach3", "play-ach4", "play-ach5", "play-ach6", "play-ach7", "play-ach8",
           "play-ach9", "play-ach10"}};
}

} // namespace

PlatformServicesGoogleGames::PlatformServicesGoogleGames(engine::GameService& service, AdsHost& host)
    : PlatformServices(service, host, playGamesIds()) {}

void PlatformServicesGoogleGames::signedIn(const std::string& playerName) {
  std::string& nickname = host_.gameVars().multiplayer.nickname;
  if (nickname == "default" && !playerName.empty())
    nickname = playerName;
}

#pragma once

#include "online/PlatformServices.h"

// The Android game service. A sign-in fills the PvP nickname only while it is still the default, so a nickname
// the player typed is never replaced.
class PlatformServicesGoogleGames : public PlatformServices {
public:
  PlatformServicesGoogleGames(engine::GameService& service, AdsHost& host);

protected:
  void signedIn(const std::string& playerName) override;
};

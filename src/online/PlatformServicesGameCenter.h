#pragma once

#include "online/PlatformServices.h"

// The iOS game service: achievement banners on, a reported score opens the leaderboard, a failed report is told.
class PlatformServicesGameCenter : public PlatformServices {
public:
  PlatformServicesGameCenter(engine::GameService& service, AdsHost& host);
  ~PlatformServicesGameCenter() override;

protected:
  bool usable() const override;
};

#pragma once

#include "engine/core/Signal.h"

#include <string>
#include <vector>

namespace engine {

enum class AdKind { Banner, Interstitial, Rewarded };

// The ad network of banners, interstitials and rewarded videos. Requests answer at once whether they were taken;
// what the network does with them arrives later through the signals, on the main loop's thread.
class AdNetwork {
public:
  virtual ~AdNetwork() = default;

  Signal<AdKind> received;
  Signal<AdKind, std::string> failedToReceive;
  Signal<> presented;
  Signal<> dismissed;
  Signal<> leftApplication;
  Signal<> rewardedOpened;
  Signal<> rewardedStarted;
  Signal<int, std::string> rewarded;
  Signal<> rewardedClosed;

  // Whether the device has the network at all; every request is dropped when it has not.
  virtual bool available() const = 0;
  virtual void init(const std::vector<std::string>& bannerIds) = 0;
  // Asks for a banner of the smart type at the bottom left.
  virtual void showSmartBanner() = 0;
  // False: refused, as before a banner has loaded.
  virtual bool setBannerVisible(bool visible) = 0;
  // False: refused, as while an interstitial is under way.
  virtual bool loadInterstitial(const std::vector<std::string>& ids) = 0;
  virtual bool interstitialReady() const = 0;
  virtual void showInterstitial() = 0;
  virtual bool loadRewarded(const std::string& id) = 0;
  virtual bool rewardedReady() const = 0;
  virtual void showRewarded() = 0;
};

} // namespace engine

#include "online/MobileAdsAndInapps.h"

#include "engine/core/MainLoop.h"
#include "engine/core/Trace.h"

MobileAdsAndInapps::MobileAdsAndInapps() {
  engine::trace("house ads: no network, no feed");
}

void MobileAdsAndInapps::doAds(const std::string& what, const std::string& doAfterAds) {
  _adCommands.push_back(what);
  if (what == "showBanner") {
    engine::trace("banner: no network");
    _bannerVisible = true;
  } else if (what == "preloadInterstitial") {
    engine::trace("interstitial: no network");
  } else if (what == "bannerVisibleFalse") {
    _bannerVisible = false;
  } else if (what == "bannerVisibleTrue") {
    _bannerVisible = true;
  } else if (what == "energyAds") {
    engine::MainLoop::current().post([this, answer = energyVideo] {
      if (onEnergyVideo)
        onEnergyVideo(answer);
    });
  }
}

bool MobileAdsAndInapps::showHomeAds(bool _showBannerAfter) {
  if (_showBannerAfter)
    doAds("bannerVisibleTrue");
  return false;
}

void MobileAdsAndInapps::initTrack() {
  trackScreen("starting game");
}

void MobileAdsAndInapps::trackScreen(const std::string& name) {
  _screenViews.push_back(name);
}

void MobileAdsAndInapps::trackEvent(const std::string& category, const std::string& action,
                                    std::optional<std::string> label) {
  _events.push_back({category, action, std::move(label)});
}

#pragma once

#include "engine/platform/UrlLoader.h"
#include "online/HouseAdFeed.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Platform;
class Sprite;
} // namespace engine
class AdsHost;
class PlatformServices;

// One kept entry of the house-ad feed: on Android the advertised application's store id, on iOS a full link.
struct HouseAd {
  std::string url;
};

// The ads front: the banner, interstitials with their named continuations (a house ad in place of every third),
// rewarded videos, the energy video of the second network, analytics, the rating prompt, the house ads and the
// platform game service. It speaks to the platform's backends and to the game through its host.
class MobileAdsAndInapps {
public:
  // How the energy video ended for the player: the device lacks that network, no video is ready, the reward is
  // paid, or it fails.
  enum class EnergyVideo { NotSupported, NoFill, Rewarded, Failed };

  // Starts the feed request when `feedAddress` is not empty, makes the game-services front of the platform and
  // sets up the networks the device has.
  MobileAdsAndInapps(AdsHost& host, engine::Platform& platform, std::string feedAddress);
  ~MobileAdsAndInapps();
  MobileAdsAndInapps(const MobileAdsAndInapps&) = delete;
  MobileAdsAndInapps& operator=(const MobileAdsAndInapps&) = delete;

  // Told the energy video's outcome.
  std::function<void(EnergyVideo)> onEnergyVideo;

  // "showBanner", "showInterstitial", "preloadInterstitial", "bannerVisibleFalse", "bannerVisibleTrue",
  // "energyAds", "showPendingRewardedVideo", "showIOSRate"; other names do nothing.
  void doAds(const std::string& what, const std::string& doAfterAds = "nothing");
  bool checkIfRewardedVideoReady() const;

  void showSmartBanner();
  void toggleAdVisibility(bool how = true);
  void preloadInterstitialAd();
  void showPendingInterstitial(const std::string& _doAfter = "nothing");
  void preloadRewardedVideoAd();
  void showPendingRewardedVideo();
  void playVideoAds();

  // Lays the next house ad whose picture has loaded over the screen and answers true; answers false when none
  // has, then showing the banner when `_showBannerAfter` asks for it.
  bool showHomeAds(bool _showBannerAfter = false);

  void initTrack();
  void trackScreen(const std::string& name);
  void trackEvent(const std::string& category, const std::string& action,
                  std::optional<std::string> label = std::nullopt);
  void showNativeRate();

  PlatformServices& platformServices() { return *_platformServices; }

  // Every ad command received, in order, ignored ones included.
  const std::vector<std::string>& adCommands() const { return _adCommands; }
  // Whether the screens want the banner on screen.
  bool bannerVisible() const { return _bannerVisible; }
  const std::vector<HouseAd>& homeAdsArr() const { return _homeAdsArr; }

private:
  void doAfterAds();
  void loadXML();
  void onXMLLoadComplete(const engine::UrlResponse& response);
  void onXMLLoadError(const std::string& error);
  void loadAds(const std::vector<house_ad_feed::Entry>& entries);
  void onAdsTriggered();
  void onCloseAdsTriggered();
  void connectNetworks();
  void disconnectNetworks();
  void energyVideoAnswered(EnergyVideo answer);
  bool onIos() const;

  AdsHost& _host;
  engine::Platform& _platform;
  std::string _feedAddress;
  std::string toDoAfterAds;
  int showingOrder = 0;
  bool adsLoaded = false;
  std::string cur_app_id;
  std::string cur_video_zone;
  bool _energyVideoPlaying = false;
  std::unique_ptr<PlatformServices> _platformServices;

  std::vector<HouseAd> _homeAdsArr;
  int currentToShow = -1;
  bool showBannerAfter = false;
  std::shared_ptr<engine::Sprite> homeAds_sp;
  std::optional<engine::RequestId> _feedRequest;

  std::vector<std::string> _adCommands;
  bool _bannerVisible = false;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

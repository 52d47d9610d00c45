#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The ads, analytics and house-ad front. No advertising network, house-ad feed or analytics service is
// reachable here, so ads answer as "no network": nothing loads and the banner is never drawn, but the banner's
// wanted visibility follows the commands. Analytics keeps what it is sent, in order.
class MobileAdsAndInapps {
public:
  struct TrackedEvent {
    std::string category;
    std::string action;
    std::optional<std::string> label;
    bool operator==(const TrackedEvent&) const = default;
  };

  MobileAdsAndInapps();

  // How the energy video of the second video network answers: the device lacks that network, no video is
  // ready, the reward is paid, or it fails. No network is reachable here, so the answer is scripted: a desktop
  // has none until a test says otherwise.
  enum class EnergyVideo { NotSupported, NoFill, Rewarded, Failed };
  EnergyVideo energyVideo = EnergyVideo::NotSupported;
  // Whether asking for the energy video now plays one (rewarded or not), rather than failing at once.
  bool energyVideoPlays() const { return energyVideo == EnergyVideo::Rewarded || energyVideo == EnergyVideo::Failed; }
  // Told the energy video's answer, on a later turn of the loop.
  std::function<void(EnergyVideo)> onEnergyVideo;

  // "showBanner", "preloadInterstitial", "bannerVisibleFalse", "bannerVisibleTrue", "energyAds"; other names are
  // ignored.
  void doAds(const std::string& what, const std::string& doAfterAds = "nothing");
  // Lays the next loaded house ad over the screen; none is ever loaded here, so it answers false and, with
  // `_showBannerAfter`, shows the banner at once.
  bool showHomeAds(bool _showBannerAfter = false);

  // Makes the tracker and sends the screen view "starting game".
  void initTrack();
  void trackScreen(const std::string& name);
  void trackEvent(const std::string& category, const std::string& action,
                  std::optional<std::string> label = std::nullopt);

  // Whether a rewarded video is preloaded; none ever is without a network, so only a test scripts one. Showing
  // it uses it up and earns the reward.
  bool rewardedVideoReady = false;
  bool checkIfRewardedVideoReady() const { return rewardedVideoReady; }

  // The platform game service's achievement of that field ("ach1_id" ... "ach10_id"); no service is reachable
  // here, so it is kept, in order.
  void unlockAchievement(const std::string& id) { _achievements.push_back(id); }
  const std::vector<std::string>& achievements() const { return _achievements; }
  // The platform game service's achievements view; no service is reachable here, so the request is counted.
  void showAchievements() { ++_achievementViews; }
  int achievementViews() const { return _achievementViews; }

  // Every ad command received, in order, ignored ones included.
  const std::vector<std::string>& adCommands() const { return _adCommands; }
  // Whether the banner is wanted on screen.
  bool bannerVisible() const { return _bannerVisible; }
  const std::vector<std::string>& screenViews() const { return _screenViews; }
  const std::vector<TrackedEvent>& events() const { return _events; }

private:
  std::vector<std::string> _adCommands;
  bool _bannerVisible = false;
  std::vector<std::string> _screenViews;
  std::vector<TrackedEvent> _events;
  std::vector<std::string> _achievements;
  int _achievementViews = 0;
};

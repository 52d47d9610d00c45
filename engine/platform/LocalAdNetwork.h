#pragma once

#include "engine/platform/AdNetwork.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class MainLoop;

// An ad network that reaches nothing: it records what it is asked and answers on a later turn of the loop as the
// script below says. Unscripted, the device has no network.
class LocalAdNetwork : public AdNetwork {
public:
  explicit LocalAdNetwork(MainLoop& loop) : loop_(loop) {}

  bool isAvailable = false;
  // Whether loads of each kind are filled (received) or fail with "no fill".
  bool fillInterstitials = false;
  bool fillRewarded = false;
  // A rewarded video shown is watched to its end (rewarded, then closed) or skipped (closed only).
  bool watchToEnd = true;
  // A shown interstitial is dismissed on the turn after it was presented; otherwise it stays until dismiss().
  bool autoDismiss = false;
  // The player closes the interstitial on screen; false when none is.
  bool dismiss();
  // A rewarded video counts as loaded from now on, as if a load had been filled.
  void setRewardedLoaded(bool loaded) { rewardedLoaded_ = loaded; }
  bool interstitialOnScreen() const { return interstitialShown_; }
  bool bannerVisible() const { return bannerVisible_; }
  // Every request, in order ("init", "showSmartBanner", "setBannerVisible true", "loadInterstitial", ...), also
  // those refused.
  const std::vector<std::string>& calls() const { return calls_; }

  bool available() const override { return isAvailable; }
  void init(const std::vector<std::string>& bannerIds) override;
  void showSmartBanner() override;
  bool setBannerVisible(bool visible) override;
  bool loadInterstitial(const std::vector<std::string>& ids) override;
  bool interstitialReady() const override { return interstitialLoaded_; }
  void showInterstitial() override;
  bool loadRewarded(const std::string& id) override;
  bool rewardedReady() const override { return rewardedLoaded_; }
  void showRewarded() override;

private:
  template <typename F> void later(F&& f);

  MainLoop& loop_;
  std::vector<std::string> calls_;
  bool bannerLoaded_ = false;
  bool bannerVisible_ = false;
  bool interstitialLoading_ = false;
  bool interstitialLoaded_ = false;
  bool interstitialShown_ = false;
  bool rewardedLoading_ = false;
  bool rewardedLoaded_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace engine

/*
 * Simulates an ad network with a few state flags for each ad kind: a request is logged, checked
 * against the flags, and its outcome is posted to the main loop through later, so the answer comes
 * after the call has returned. Interstitials go from loading to loaded to shown, and leave the
 * screen through dismiss; rewarded videos go from loading to loaded and are used up when shown.
 * The fill and watch settings are read when the posted turn runs, not when the request is made.
 */
#include "engine/platform/LocalAdNetwork.h"

#include "engine/core/MainLoop.h"

namespace engine {

template <typename F> void LocalAdNetwork::later(F&& f) {
  // The posted task holds only a weak reference to alive_, so if the network is destroyed first
  // the task does nothing instead of using a dangling this.
  loop_.post([alive = std::weak_ptr<bool>(alive_), f = std::forward<F>(f)] {
    if (!alive.expired())
      f();
  });
}

void LocalAdNetwork::init(const std::vector<std::string>&) {
  calls_.push_back("init");
}

void LocalAdNetwork::showSmartBanner() {
  calls_.push_back("showSmartBanner");
  if (!isAvailable)
    return;
  later([this] {
    bannerLoaded_ = true;
    bannerVisible_ = true;
    received.emit(AdKind::Banner);
  });
}

bool LocalAdNetwork::setBannerVisible(bool visible) {
  calls_.push_back(std::string("setBannerVisible ") + (visible ? "true" : "false"));
  if (!bannerLoaded_)
    return false;
  bannerVisible_ = visible;
  return true;
}

bool LocalAdNetwork::loadInterstitial(const std::vector<std::string>&) {
  calls_.push_back("loadInterstitial");
  if (!isAvailable || interstitialLoading_ || interstitialShown_)
    return false;
  interstitialLoading_ = true;
  later([this] {
    interstitialLoading_ = false;
    interstitialLoaded_ = fillInterstitials;
    if (fillInterstitials)
      received.emit(AdKind::Interstitial);
    else
      failedToReceive.emit(AdKind::Interstitial, "no fill");
  });
  return true;
}

void LocalAdNetwork::showInterstitial() {
  calls_.push_back("showInterstitial");
  if (!interstitialLoaded_ || interstitialShown_)
    return;
  // The ad is spent at once and marked shown before presented fires, so a second show or a new
  // load in between is refused.
  interstitialLoaded_ = false;
  interstitialShown_ = true;
  later([this] {
    presented.emit();
    if (autoDismiss)
      later([this] { dismiss(); });
  });
}

bool LocalAdNetwork::dismiss() {
  if (!interstitialShown_)
    return false;
  // Cleared before the signal, so a handler of dismissed can load the next interstitial straight
  // away.
  interstitialShown_ = false;
  dismissed.emit();
  return true;
}

bool LocalAdNetwork::loadRewarded(const std::string&) {
  calls_.push_back("loadRewarded");
  if (!isAvailable || rewardedLoading_ || rewardedLoaded_)
    return false;
  rewardedLoading_ = true;
  later([this] {
    rewardedLoading_ = false;
    rewardedLoaded_ = fillRewarded;
    if (fillRewarded)
      received.emit(AdKind::Rewarded);
    else
      failedToReceive.emit(AdKind::Rewarded, "no fill");
  });
  return true;
}

void LocalAdNetwork::showRewarded() {
  calls_.push_back("showRewarded");
  if (!rewardedLoaded_)
    return;
  rewardedLoaded_ = false;
  later([this] {
    rewardedOpened.emit();
    rewardedStarted.emit();
    if (watchToEnd)
      rewarded.emit(1, "reward");
    rewardedClosed.emit();
  });
}

} // namespace engine

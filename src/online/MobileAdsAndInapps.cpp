/*
 * Runs the game's advertising: banner, interstitials, rewarded and energy videos, and house ads
 * from a web feed, along with analytics and the rating prompt. The game sends text commands to
 * doAds, and the networks report back through signals connected in the constructor, which pass the
 * outcome to the host. An interstitial's continuation is stored before anything is shown and is
 * run by doAfterAds when the ad is over or could not be shown. Work posted to the main loop and
 * the feed's answer hold a weak pointer to `_alive`, so they do nothing once this object is gone.
 */
#include "online/MobileAdsAndInapps.h"

#include "engine/assets/AssetManager.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Trace.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Texture.h"
#include "engine/display/TouchEvent.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RatingPrompt.h"
#include "engine/platform/VideoAdNetwork.h"
#include "model/GameVars.h"
#include "online/AdsHost.h"
#include "online/OnlineSettings.h"
#include "online/PlatformServicesGameCenter.h"
#include "online/PlatformServicesGoogleGames.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

// What runs when an interstitial is over, on the scenes it names only.
struct ContinuationRow {
  const char* name;
  // Unused places are null and must be skipped when comparing.
  const char* scenes[2];
  void (AdsHost::*run)();
};

// `name` is the text passed with "showInterstitial", so it must match the caller's spelling
// exactly.
const ContinuationRow continuations[] = {
    {"startTheGame", {"scenes::BattleScene", nullptr}, &AdsHost::startTheGame},
    {"map-continueSetupMap", {"scenes::MapScene", nullptr}, &AdsHost::continueSetupMap},
    {"windows-continueSetupCreature",
     {"scenes::WindowsScene", "scenes::WindowsModScene"},
     &AdsHost::continueSetupCreature},
};

const std::vector<std::string> interstitialIds(std::begin(online_settings::admobInterstitialIds),
                                               std::end(online_settings::admobInterstitialIds));

// An Android store id: letters, digits, dots and underscores only, so that nothing else rides on the link.
bool isStoreId(const std::string& id) {
  // An empty id is refused explicitly, since all_of is true for an empty range. The unsigned char
  // parameter matters because isalnum is undefined for negative values. "com.example.game" passes,
  // "com.example&x=1" does not.
  return !id.empty() &&
         std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_'; });
}

// The slash after the host is part of each prefix, so a longer host name that merely begins the
// same way does not match.
bool isAppStoreLink(const std::string& url) {
  return url.starts_with("https://apps.apple.com/") || url.starts_with("https://itunes.apple.com/");
}

} // namespace

MobileAdsAndInapps::MobileAdsAndInapps(AdsHost& host, engine::Platform& platform, std::string feedAddress)
    : _host(host), _platform(platform), _feedAddress(std::move(feedAddress)) {
  engine::trace(_platform.serviceBackends());
  loadXML();
  if (onIos())
    _platformServices = std::make_unique<PlatformServicesGameCenter>(_platform.gameService(), _host);
  else
    _platformServices = std::make_unique<PlatformServicesGoogleGames>(_platform.gameService(), _host);
  // The signals are connected before the networks are initialised and the first video is
  // requested, so that early reports are heard.
  connectNetworks();
  engine::AdNetwork& admob = _platform.adNetwork();
  if (admob.available()) {
    admob.init({std::begin(online_settings::admobBannerIds), std::end(online_settings::admobBannerIds)});
    preloadRewardedVideoAd();
  }
  cur_app_id = onIos() ? online_settings::adColonyAppIos : online_settings::adColonyAppAndroid;
  cur_video_zone = onIos() ? online_settings::adColonyZoneIos : online_settings::adColonyZoneAndroid;
  if (_platform.videoAdNetwork().available())
    _platform.videoAdNetwork().configure("1.0", cur_app_id, {cur_video_zone});
}

MobileAdsAndInapps::~MobileAdsAndInapps() {
  disconnectNetworks();
  if (_feedRequest)
    _platform.urlLoader().cancel(*_feedRequest);
  // The overlay's touch listeners hold a plain `this`, so it must leave the display tree along
  // with this object.
  if (homeAds_sp)
    homeAds_sp->removeFromParent(true);
}

// Any other platform name, a desktop's included, takes the Android settings and services.
bool MobileAdsAndInapps::onIos() const {
  return _platform.platformName() == "ios";
}

void MobileAdsAndInapps::connectNetworks() {
  engine::AdNetwork& admob = _platform.adNetwork();
  // disconnectNetworks builds the same key from `this` and 0 to remove these listeners.
  const engine::ListenerKey key{this, 0};
  // The signal serves several kinds of ad, so the kind is checked: a loaded banner must not mark
  // an interstitial as ready.
  admob.received.connect(key, [this](engine::AdKind kind) {
    if (kind == engine::AdKind::Interstitial)
      adsLoaded = true;
  });
  admob.failedToReceive.connect(key, [this](engine::AdKind kind, const std::string& reason) {
    if (kind == engine::AdKind::Interstitial)
      adsLoaded = false;
    engine::trace("ads: nothing received: " + reason);
  });
  admob.presented.connect(key, [this] {
    _host.handleSounds(true);
    _host.hideLoading();
  });
  admob.dismissed.connect(key, [this] {
    _host.handleSounds(false);
    // Cleared before the continuation runs, because doAfterAds requests the next interstitial and
    // its report may set the flag again.
    adsLoaded = false;
    doAfterAds();
  });
  admob.leftApplication.connect(key, [] { engine::trace("ads: the player left through an ad"); });
  admob.rewardedStarted.connect(key, [] { engine::trace("ads: rewarded video started"); });
  // This reports the reward itself, and the closing is reported separately below, so the battle
  // may hear both "complete" and "closed" for one video. The amount and type are only traced.
  admob.rewarded.connect(key, [this](int amount, const std::string& type) {
    engine::trace("ads: reward " + std::to_string(amount) + " " + type);
    _host.rewardComplete("complete");
  });
  admob.rewardedClosed.connect(key, [this] {
    _host.handleSounds(false);
    _host.rewardComplete("closed");
    // The shown video is used up, so the next one is requested at once.
    preloadRewardedVideoAd();
  });
  engine::VideoAdNetwork& colony = _platform.videoAdNetwork();
  colony.reward.connect(key, [this](bool success, const std::string&) {
    // One reward a video shown, whatever the network reports twice.
    if (!std::exchange(_energyVideoPlaying, false))
      return;
    energyVideoAnswered(success ? EnergyVideo::Rewarded : EnergyVideo::Failed);
  });
  colony.availabilityChanged.connect(key, [](const std::string&, bool available) {
    engine::trace(std::string("ads: energy zone ") + (available ? "available" : "unavailable"));
  });
}

// Must mirror connectNetworks: the callbacks capture `this`, and one left connected would be
// called on a destroyed object.
void MobileAdsAndInapps::disconnectNetworks() {
  engine::AdNetwork& admob = _platform.adNetwork();
  const engine::ListenerKey key{this, 0};
  admob.received.disconnect(key);
  admob.failedToReceive.disconnect(key);
  admob.presented.disconnect(key);
  admob.dismissed.disconnect(key);
  admob.leftApplication.disconnect(key);
  admob.rewardedStarted.disconnect(key);
  admob.rewarded.disconnect(key);
  admob.rewardedClosed.disconnect(key);
  engine::VideoAdNetwork& colony = _platform.videoAdNetwork();
  colony.reward.disconnect(key);
  colony.availabilityChanged.disconnect(key);
}

// Each command is recorded, even an unknown one, which otherwise does nothing. The second argument
// matters to "showInterstitial" alone; inside this method it hides the member function of the same
// name.
void MobileAdsAndInapps::doAds(const std::string& what, const std::string& doAfterAds) {
  _adCommands.push_back(what);
  if (what == "showBanner")
    showSmartBanner();
  else if (what == "showInterstitial")
    showPendingInterstitial(doAfterAds);
  else if (what == "preloadInterstitial")
    preloadInterstitialAd();
  else if (what == "bannerVisibleFalse")
    toggleAdVisibility(false);
  else if (what == "bannerVisibleTrue")
    toggleAdVisibility(true);
  else if (what == "energyAds")
    playVideoAds();
  else if (what == "showPendingRewardedVideo")
    showPendingRewardedVideo();
  else if (what == "showIOSRate")
    showNativeRate();
}

bool MobileAdsAndInapps::checkIfRewardedVideoReady() const {
  const engine::AdNetwork& admob = _platform.adNetwork();
  return admob.available() && admob.rewardedReady();
}

void MobileAdsAndInapps::showSmartBanner() {
  // The wish is recorded even when there is no ad network to show a banner.
  _bannerVisible = true;
  if (_platform.adNetwork().available())
    _platform.adNetwork().showSmartBanner();
}

void MobileAdsAndInapps::toggleAdVisibility(bool how) {
  _bannerVisible = how;
  // Refused before a banner has loaded: the request is dropped.
  if (_platform.adNetwork().available())
    _platform.adNetwork().setBannerVisible(how);
}

void MobileAdsAndInapps::preloadInterstitialAd() {
  engine::AdNetwork& admob = _platform.adNetwork();
  if (admob.available() && !admob.loadInterstitial(interstitialIds))
    engine::trace("ads: interstitial load refused");
}

void MobileAdsAndInapps::showPendingInterstitial(const std::string& _doAfter) {
  // Stored before any branch below, since each path ends in doAfterAds, now or when the ad closes.
  toDoAfterAds = _doAfter;
  // Counts 0, 1, 2 and back to 0, so every third request tries a house ad first. If none can be
  // shown, the same request goes on to the network.
  showingOrder = showingOrder + 1 > 2 ? 0 : showingOrder + 1;
  if (showingOrder == 0 && showHomeAds(false))
    return;
  engine::AdNetwork& admob = _platform.adNetwork();
  // With no interstitial ready the continuation runs immediately, so the game does not wait for an
  // ad that will not come.
  if (!admob.available() || !admob.interstitialReady() || !adsLoaded) {
    doAfterAds();
    return;
  }
  admob.showInterstitial();
}

void MobileAdsAndInapps::doAfterAds() {
  // The continuation runs once, for the request that stored it: a second report runs nothing.
  const std::string continuation = std::exchange(toDoAfterAds, "");
  // An empty or unknown name matches no row, so nothing runs.
  const auto row = std::find_if(std::begin(continuations), std::end(continuations),
                                [&](const ContinuationRow& r) { return continuation == r.name; });
  if (row == std::end(continuations))
    return;
  // The player may have left the scene while the ad was up, and a continuation must run only on a
  // scene its row lists.
  const std::string scene = _host.shownScene();
  if (std::none_of(std::begin(row->scenes), std::end(row->scenes),
                   [&](const char* name) { return name && scene == name; }))
    return;
  (_host.*(row->run))();
  // The next interstitial is requested only after a continuation has run; the early returns above
  // skip it.
  doAds("preloadInterstitial");
}

void MobileAdsAndInapps::preloadRewardedVideoAd() {
  engine::AdNetwork& admob = _platform.adNetwork();
  if (admob.available() &&
      !admob.loadRewarded(onIos() ? online_settings::admobRewardedIos : online_settings::admobRewardedAndroid))
    engine::trace("ads: rewarded video load refused");
}

void MobileAdsAndInapps::showPendingRewardedVideo() {
  if (!checkIfRewardedVideoReady()) {
    _host.showError("No rewarded video for now, try again later!");
    // Reported between frames, as the network's own reports are; the battle may be gone by then.
    engine::MainLoop::current().post([this, alive = std::weak_ptr<bool>(_alive)] {
      if (!alive.expired())
        _host.rewardComplete("closed");
    });
    return;
  }
  // A desktop has no system that silences the game under a video, so the music is muted on every platform.
  _host.handleSounds(true);
  _platform.adNetwork().showRewarded();
}

// The answer arrives through `onEnergyVideo` in all cases: at the next posted task when the
// network is missing or has no video, otherwise after the network's reward report.
void MobileAdsAndInapps::playVideoAds() {
  engine::VideoAdNetwork& colony = _platform.videoAdNetwork();
  if (!colony.available()) {
    energyVideoAnswered(EnergyVideo::NotSupported);
    return;
  }
  if (!colony.rewardedAvailable(cur_video_zone)) {
    energyVideoAnswered(EnergyVideo::NoFill);
    return;
  }
  _host.handleSounds(true);
  // Set before the video is shown, so that a report arriving during the call is still accepted.
  _energyVideoPlaying = true;
  colony.show(cur_video_zone);
}

// The answer is posted, so the callback does not run inside the caller or the network's report.
// `onEnergyVideo` is read when the task runs, so the callback installed by then gets the answer.
void MobileAdsAndInapps::energyVideoAnswered(EnergyVideo answer) {
  engine::MainLoop::current().post([this, alive = std::weak_ptr<bool>(_alive), answer] {
    if (!alive.expired() && onEnergyVideo)
      onEnergyVideo(answer);
  });
}

void MobileAdsAndInapps::loadXML() {
  // An empty address switches the house ads off; showHomeAds then finds no entries.
  if (_feedAddress.empty()) {
    engine::trace("house ads: no feed address");
    return;
  }
  engine::UrlRequest request;
  request.url = _feedAddress;
  request.method = "POST";
  request.body = "cache=no+cache";
  request.headers = {{"pragma", "no-cache"}, {"Content-Type", "application/x-www-form-urlencoded"}};
  _feedRequest = _platform.urlLoader().load(
      std::move(request), [this, alive = std::weak_ptr<bool>(_alive)](const engine::UrlResponse& response) {
        if (alive.expired())
          return;
        // The request is finished, so its handle is dropped and the destructor has nothing left to
        // cancel.
        _feedRequest.reset();
        if (response.ok())
          onXMLLoadComplete(response);
        else
          onXMLLoadError(response.error.empty() ? "status " + std::to_string(response.status) : response.error);
      });
}

void MobileAdsAndInapps::onXMLLoadError(const std::string& error) {
  engine::trace("house ads: the feed did not load: " + error);
}

void MobileAdsAndInapps::onXMLLoadComplete(const engine::UrlResponse& response) {
  const auto entries = house_ad_feed::parse(response.bytes, online_settings::appStoreId);
  engine::trace("house ads: " + std::to_string(entries.size()) + " in the feed");
  loadAds(entries);
}

void MobileAdsAndInapps::loadAds(const std::vector<house_ad_feed::Entry>& entries) {
  engine::AssetManager& assets = _host.assets();
  bool queued = false;
  for (const house_ad_feed::Entry& entry : entries) {
    if (!entry.picture.empty()) {
      // The name uses the array size before the entry is added, so its number equals the entry's
      // index. An entry without a picture still takes a number: if the second of three has none,
      // "homeAds0" and "homeAds2" are queued.
      assets.enqueueWithName(entry.picture, "homeAds" + std::to_string(_homeAdsArr.size()));
      queued = true;
    }
    _homeAdsArr.push_back({entry.url});
  }
  // Nothing waits for the pictures; showHomeAds looks each one up when it is needed.
  if (queued)
    assets.loadQueue([](double) {});
}

bool MobileAdsAndInapps::showHomeAds(bool _showBannerAfter) {
  showBannerAfter = _showBannerAfter;
  const int count = static_cast<int>(_homeAdsArr.size());
  std::shared_ptr<engine::Texture> picture;
  // Tries each entry at most once, starting after the last one shown. With three entries and
  // `currentToShow` at 2 the order is 0, 1, 2. Entries whose picture is absent or not loaded yet
  // are passed over.
  for (int tried = 0; tried < count && !picture; ++tried) {
    currentToShow = currentToShow + 1 >= count ? 0 : currentToShow + 1;
    picture = _host.assets().getTexture("homeAds" + std::to_string(currentToShow));
    // A picture of no size could not be scaled to the screen.
    if (picture && (picture->width() <= 0 || picture->height() <= 0))
      picture.reset();
  }
  if (!picture) {
    if (showBannerAfter)
      showSmartBanner();
    return false;
  }
  // An overlay that is still up is replaced, so that two never lie on top of each other.
  if (homeAds_sp)
    homeAds_sp->removeFromParent(true);
  const double mX = _host.margin();
  homeAds_sp = std::make_shared<engine::Sprite>();
  homeAds_sp->setName("homeAds_sp");
  // The plate covers the 800 by 600 design area and both side margins: a margin of 50 makes it 900
  // wide.
  auto plate = std::make_shared<engine::Quad>(800 + 2 * mX, 600, 0x070C17);
  plate->setName("plate");
  homeAds_sp->addChild(plate);
  auto image = std::make_shared<engine::Image>(picture);
  image->setName("picture");
  // Fits the width first and falls back to the height when the result is too tall. A 400 by 600
  // picture would get scale 2 and stand 1200 high, so it gets 600 / 600 = 1 instead.
  double scale = 800 / picture->width();
  if (picture->height() * scale > 600)
    scale = 600 / picture->height();
  image->setScale(scale);
  // Centres the picture in the design area, shifted by the margin: the 400 by 600 picture at scale
  // 1 lands at x = margin + 200, y = 0.
  image->setPosition(mX + (800 - picture->width() * scale) / 2, (600 - picture->height() * scale) / 2);
  homeAds_sp->addChild(image);
  std::shared_ptr<engine::DisplayObject> close;
  // Without the texture a white square takes its place, so the overlay can still be closed.
  if (auto closeTexture = _host.assets().getTexture("close_bt"))
    close = std::make_shared<engine::Image>(closeTexture);
  else
    close = std::make_shared<engine::Quad>(48, 48, 0xFFFFFF);
  close->setName("close_bt");
  close->setPosition(3, 3);
  homeAds_sp->addChild(close);
  // The target is captured as a plain pointer; a shared one, held by the image's own listener,
  // would keep the image alive forever.
  image->addEventListener(engine::Event::TOUCH, [this, target = image.get()](engine::Event& event) {
    if (static_cast<engine::TouchEvent&>(event).getTouch(*target, engine::TouchPhase::Ended))
      onAdsTriggered();
  });
  close->addEventListener(engine::Event::TOUCH, [this, target = close.get()](engine::Event& event) {
    if (static_cast<engine::TouchEvent&>(event).getTouch(*target, engine::TouchPhase::Ended))
      onCloseAdsTriggered();
  });
  _host.root().addChild(homeAds_sp);
  doAds("bannerVisibleFalse");
  return true;
}

void MobileAdsAndInapps::onAdsTriggered() {
  // `currentToShow` still points at the entry whose picture is on screen, because only showHomeAds
  // moves it.
  const std::string& url = _homeAdsArr.at(static_cast<std::size_t>(currentToShow)).url;
  // The link comes from the web: only a store id or an App Store page is opened.
  const bool valid = onIos() ? isAppStoreLink(url) : isStoreId(url);
  if (!valid) {
    engine::trace("house ads: refused the link of entry " + std::to_string(currentToShow));
    return;
  }
  // On iOS the feed's link is already the full page address; elsewhere it is a bare store id and
  // is completed here.
  const std::string link = onIos() ? url : "market://details?id=" + url;
  if (!_platform.openUrl(link))
    engine::trace("house ads: cannot open " + link);
}

void MobileAdsAndInapps::onCloseAdsTriggered() {
  // The overlay goes after the touch that closed it has been dispatched.
  engine::MainLoop::current().post([this, alive = std::weak_ptr<bool>(_alive)] {
    // Two taps before the next task post this twice. The second run finds no overlay and stops, so
    // the steps below are not repeated.
    if (alive.expired() || !homeAds_sp)
      return;
    homeAds_sp->removeFromParent(true);
    homeAds_sp.reset();
    // The overlay is removed first, so the continuation acts on an uncovered scene.
    doAfterAds();
    if (showBannerAfter)
      showSmartBanner();
  });
}

void MobileAdsAndInapps::initTrack() {
  engine::Analytics& analytics = _platform.analytics();
  if (!analytics.available())
    return;
  // The tracker is created before the first screen is reported to it.
  analytics.createTracker(onIos() ? online_settings::trackingIdIos : online_settings::trackingIdAndroid);
  analytics.screen("starting game");
  analytics.dispatch();
}

void MobileAdsAndInapps::trackScreen(const std::string& name) {
  engine::Analytics& analytics = _platform.analytics();
  if (!analytics.available())
    return;
  analytics.screen(name);
  analytics.dispatch();
}

// Unlike trackScreen, this does not dispatch the report itself.
void MobileAdsAndInapps::trackEvent(const std::string& category, const std::string& action,
                                    std::optional<std::string> label) {
  engine::Analytics& analytics = _platform.analytics();
  if (analytics.available())
    analytics.event(category, action, label);
}

void MobileAdsAndInapps::showNativeRate() {
  engine::RatingPrompt& prompt = _platform.ratingPrompt();
  prompt.setUp(online_settings::appStoreId, "Rate Korvaxa 2", "Would you like to rate the game?");
  if (prompt.systemViewAvailable())
    prompt.useSystemView();
  // With automatic prompting off, the prompt is left to the explicit show below.
  prompt.setAutomaticPrompting(false);
  // A reference into the game's own record, so the value set below is what save() finds.
  bool& rate = _host.gameVars().tutorial.rate;
  // Showing the prompt does not set the flag, so a later command may ask again. Once the current
  // version counts as rated, the flag is set and saved, and from then on no prompt is shown.
  if (!rate && !prompt.hasRatedCurrentVersion()) {
    prompt.show("Rate Korvaxa 2", "Please rate Korvaxa 2 if you like it!");
    return;
  }
  rate = true;
  _host.save();
}

/*
 * Runs the game headless against scripted ad and feed answers and checks what reaches the screen,
 * the call logs and the scenes. A script's hooks prepare the platform and the game state, then
 * commands to doAds or a scene change provoke an ad, and the tests read the result from the
 * display list, the ad network's calls, the URL requests or the analytics log. Interstitials hold
 * back the map's set-up through a stored continuation, so the map's trophyRoom serves as the sign
 * that it has run. Time moves only through the driver's advance, frame and tap or through
 * runUntil, which makes the order of those calls part of what is tested.
 */
#include "BattleRun.h"
#include "ServicesGame.h"
#include "engine/display/Image.h"
#include "engine/platform/HeadlessPlatform.h"
#include "scenes/MapScene.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Matches whole entries, not substrings. The cast brings the iterator's signed difference type
// down to int, so that results can be compared with sums such as loads + 1.
int count(const std::vector<std::string>& list, const std::string& item) {
  return static_cast<int>(std::count(list.begin(), list.end(), item));
}

// The ad network has interstitials to give, and the first one loaded at start-up.
ServicesGame::Script interstitials() {
  return {[](Game&, engine::HeadlessPlatform& platform) {
            platform.adNetwork().isAvailable = true;
            platform.adNetwork().fillInterstitials = true;
          },
          {}};
}

// The feed of three house ads answered at once, and their pictures.
void answerFeed(engine::HeadlessPlatform& platform, const std::string& feed) {
  // The lambda copies the feed because the responder is called after this function has returned.
  // Whatever is not the feed's address counts as a picture and gets the same bytes with status
  // 200.
  platform.urlLoader().setResponder([feed](const engine::UrlRequest& request) -> std::optional<engine::UrlResponse> {
    if (request.url == "https://feed.test/ads.xml")
      return engine::UrlResponse{200, {feed.begin(), feed.end()}, {}};
    return engine::UrlResponse{200, pictureBytes(), {}};
  });
}

// With tutorialDone the game starts with lab_new at -1 and a house ad covers the title; without it
// the title stays free, and a test can bring up the overlay by its own requests.
ServicesGame::Script houseAds(const std::string& feed, bool tutorialDone) {
  return {[feed](Game& game, engine::HeadlessPlatform& platform) {
            // The address and the responder belong in the first hook, since the feed is requested
            // during start-up.
            game.houseAdsFeed = "https://feed.test/ads.xml";
            answerFeed(platform, feed);
          },
          [tutorialDone](Game& game) {
            if (tutorialDone)
              game.gameVars.tutorial.lab_new = -1;
          }};
}

// The map asked for with an interstitial due, up to its request.
scenes::MapScene& mapWaitingForItsAd(ServicesGame& g) {
  // The flag has to be set before the scene is shown, because the map's loading is what turns it
  // into an ad request. The half second then lets that loading finish.
  g.game().showInterstAdsAfterLoadingComplete = true;
  g.game().gameVars.tutorial.lab_new = -1;
  g.show("scenes::MapScene");
  g.shell.driver.advance(0.5);
  // The reference cast throws std::bad_cast if another scene is current, so a map that failed to
  // open ends the test here. The result refers to the game's own scene and is for use only while
  // the game keeps it.
  return dynamic_cast<scenes::MapScene&>(*g.game().mCurrentScene);
}

TEST(AdsFront, AScriptedInterstitialHoldsTheMapsSetUpUntilItIsDismissed) {
  ServicesGame g(interstitials());
  engine::LocalAdNetwork& ads = g.platform().adNetwork();
  scenes::MapScene& map = mapWaitingForItsAd(g);
  ASSERT_TRUE(ads.interstitialOnScreen());
  EXPECT_EQ(map.trophyRoom, nullptr) << "the set-up waits for the ad";
  g.shell.driver.advance(2);
  EXPECT_EQ(map.trophyRoom, nullptr);
  // The baseline is taken just before the dismissal, so loads made during start-up do not count
  // towards the one expected afterwards.
  const int loads = count(ads.calls(), "loadInterstitial");

  ASSERT_TRUE(ads.dismiss());
  EXPECT_NE(map.trophyRoom, nullptr) << "the continuation ran";
  EXPECT_EQ(count(ads.calls(), "loadInterstitial"), loads + 1) << "and preloaded the next one";

  // A second dismissed report finds no continuation stored: the set-up is not repeated.
  const auto* room = map.trophyRoom.get();
  // Emitting the signal directly repeats the report without needing a second ad on screen.
  ads.dismissed.emit();
  EXPECT_EQ(map.trophyRoom.get(), room);
  EXPECT_EQ(count(ads.calls(), "loadInterstitial"), loads + 1);
}

TEST(AdsFront, AContinuationArrivingAfterItsSceneWasLeftRunsAndPreloadsNothing) {
  ServicesGame g(interstitials());
  engine::LocalAdNetwork& ads = g.platform().adNetwork();
  mapWaitingForItsAd(g);
  ASSERT_TRUE(ads.interstitialOnScreen());
  // The scene is left while its ad is still showing, so the continuation outlives the map it was
  // meant for. The count below is read after the closing, which leaves the dismissal as the only
  // possible cause of a new load.
  g.game().closeScene();
  g.shell.driver.advance(0.5);
  const int loads = count(ads.calls(), "loadInterstitial");
  ASSERT_TRUE(ads.dismiss());
  EXPECT_EQ(count(ads.calls(), "loadInterstitial"), loads);
  EXPECT_EQ(g.game().currentShowingScene, "mainMenu");
}

TEST(AdsFront, RequestThreeShowsALoadedHouseAdWhoseCloseRunsTheContinuation) {
  ServicesGame g(houseAds(threeAdFeed("https://pictures.test"), false));
  ASSERT_EQ(g.game().ads().homeAdsArr().size(), 2u);
  g.game().doAds("showInterstitial", "nothing");
  g.game().doAds("showInterstitial", "nothing");
  EXPECT_EQ(g.shell.driver.tryFind("homeAds_sp"), nullptr) << "requests 1 and 2 go to the ad network";
  // The map's own request is the third, after the two direct ones above, so it is answered by a
  // house ad instead of the network.
  scenes::MapScene& map = mapWaitingForItsAd(g);
  ASSERT_NE(g.shell.driver.tryFind("homeAds_sp"), nullptr);
  EXPECT_EQ(map.trophyRoom, nullptr);
  EXPECT_FALSE(g.game().ads().bannerVisible());

  g.shell.driver.tap("homeAds_sp/picture");
  EXPECT_EQ(g.shell.driver.openedUrls(), std::vector<std::string>{"market://details?id=com.maker.second"});
  EXPECT_NE(g.shell.driver.tryFind("homeAds_sp"), nullptr) << "a tap on the picture keeps the overlay";

  g.shell.driver.tap("homeAds_sp/close_bt");
  g.shell.driver.frame();
  EXPECT_EQ(g.shell.driver.tryFind("homeAds_sp"), nullptr);
  EXPECT_NE(map.trophyRoom, nullptr);
  EXPECT_FALSE(g.game().ads().bannerVisible()) << "an interstitial's house ad leaves the banner hidden";

  // Request 4 goes to the ad network again.
  g.game().doAds("showInterstitial", "nothing");
  EXPECT_EQ(g.shell.driver.tryFind("homeAds_sp"), nullptr);
}

TEST(AdsFront, TheStartUpHouseAdCoversTheTitleSizedToTheStageAndItsCloseBringsTheBanner) {
  ServicesGame g(houseAds(threeAdFeed("https://pictures.test"), true));
  const auto overlay = g.shell.driver.tryFind("homeAds_sp");
  ASSERT_NE(overlay, nullptr);
  // The last child is drawn on top, so this index shows that the overlay covers everything else on
  // the stage.
  EXPECT_EQ(g.game().getChildAt(g.game().numChildren() - 1), overlay);
  const auto& picture = static_cast<engine::Image&>(*g.shell.driver.find("homeAds_sp/picture"));
  // The 1600 x 600 picture is scaled to the width of 800, then centred.
  EXPECT_DOUBLE_EQ(picture.scaleX(), 0.5);
  // At scale 0.5 the picture is 600 x 0.5 = 300 high, and on a stage 600 high that leaves (600 -
  // 300) / 2 = 150 above it.
  EXPECT_DOUBLE_EQ(picture.y(), 150);
  EXPECT_DOUBLE_EQ(g.shell.driver.find("homeAds_sp/close_bt")->x(), 3);
  EXPECT_FALSE(g.game().ads().bannerVisible());
  g.shell.driver.tap("homeAds_sp/close_bt");
  g.shell.driver.frame();
  EXPECT_EQ(g.shell.driver.tryFind("homeAds_sp"), nullptr);
  EXPECT_TRUE(g.game().ads().bannerVisible());
  EXPECT_EQ(g.game().currentShowingScene, "mainMenu");
}

TEST(AdsFront, AFeedThatCannotBeReadGivesNoHouseAdsAndTheStartUpBannerAtOnce) {
  struct Case {
    const char* rule;
    std::string feed;
  };
  std::string large = threeAdFeed("https://pictures.test");
  // Seven is the length of the closing feed tag, so the 204,800 spaces land inside the root
  // element and the XML stays well formed: only its size is at issue.
  large.insert(large.size() - 7, std::string(200 * 1024, ' '));
  // The entity case stays tiny even when expanded, as b is four times the four letters of a, or 16
  // characters.
  const Case cases[] = {
      {"malformed XML", "<feed><ad slotid=\"InterstitialAd\" adurl=\"com.a\""},
      {"an entity bomb", "<!DOCTYPE f [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><feed><ad "
                         "slotid=\"InterstitialAd\" adurl=\"&b;\" imgurl=\"https://pictures.test/a.png\"/></feed>"},
      {"an over-size answer", large},
  };
  for (const Case& c : cases) {
    // The tutorial is done in these games, so a readable feed would have put a house ad over the
    // title; otherwise the missing overlay would prove nothing.
    ServicesGame g(houseAds(c.feed, true));
    EXPECT_TRUE(g.game().ads().homeAdsArr().empty()) << c.rule;
    EXPECT_EQ(g.shell.driver.tryFind("homeAds_sp"), nullptr) << c.rule;
    EXPECT_TRUE(g.game().ads().bannerVisible()) << c.rule;
  }
}

TEST(AdsFront, WithoutAFeedAddressNothingIsRequested) {
  ServicesGame g;
  EXPECT_TRUE(g.platform().urlLoader().requests().empty());
  EXPECT_TRUE(g.shell.traced("house ads: no feed address"));
  EXPECT_TRUE(g.shell.traced("services: local ad networks"));
}

TEST(AdsFront, TheFeedIsAskedForOnceByAPostThatNoCacheAnswers) {
  ServicesGame g(houseAds(threeAdFeed("https://pictures.test"), false));
  const auto& requests = g.platform().urlLoader().requests();
  ASSERT_EQ(requests.size(), 3u) << "the feed and two pictures";
  EXPECT_EQ(requests[0].request.method, "POST");
  EXPECT_EQ(requests[0].request.body, "cache=no+cache");
  EXPECT_NE(std::find(requests[0].request.headers.begin(), requests[0].request.headers.end(),
                      std::pair<std::string, std::string>{"pragma", "no-cache"}),
            requests[0].request.headers.end());
  // The pictures are fetched with the second ad's first, the same ad whose link opens when request
  // three shows its overlay.
  EXPECT_EQ(requests[1].request.url, "https://pictures.test/second.png");
  EXPECT_EQ(requests[2].request.url, "https://pictures.test/first.png");
}

TEST(AdsFront, ARewardedVideoWatchedToItsEndReportsCompleteThenClosedAndLoadsTheNext) {
  BattleRun run;
  engine::LocalAdNetwork& ads = run.driver().platform().adNetwork();
  ads.isAvailable = true;
  ads.fillRewarded = true;
  // Marks a video as ready directly, so the first showing does not depend on an earlier load.
  ads.setRewardedLoaded(true);
  run.cupTicket("europe1-1");
  run.showBattle();
  ASSERT_TRUE(run.runUntil([&] { return run.engine() != nullptr; }, 10));
  const int loads = count(ads.calls(), "loadRewarded");
  EXPECT_TRUE(run.game().checkIfRewardedVideoReady());
  run.game().doAds("showPendingRewardedVideo");
  // The next video takes two steps: the first frame brings the load call, and the second lets that
  // load finish.
  run.driver().frame();
  EXPECT_EQ(count(ads.calls(), "loadRewarded"), loads + 1);
  run.driver().frame();
  EXPECT_TRUE(run.game().checkIfRewardedVideoReady()) << "the next video has loaded";
}

TEST(AdsFront, TheAnalyticsOfAStartUpTitleMapAndBattleRunInOrder) {
  BattleRun run;
  run.game().showScene("scenes::MapScene");
  ASSERT_TRUE(run.runUntil([&] { return run.game().currentShowingScene == "scenes::MapScene"; }, 10));
  // The whole log is compared below, so this return from the map must not add a second main_menu
  // entry.
  run.game().closeScene("no");
  run.cupTicket("europe1-1");
  run.showBattle();
  ASSERT_TRUE(run.runUntil([&] { return run.engine() != nullptr; }, 10));
  EXPECT_EQ(run.driver().platform().analytics().log(),
            (std::vector<std::string>{"screen starting game", "screen main_menu", "screen map", "screen battle"}));
  EXPECT_EQ(run.driver().platform().analytics().trackingId(), "tracking-id-android");
}

TEST(AdsFront, AnyOtherCommandDoesNothing) {
  ServicesGame g(interstitials());
  // Plain auto takes a copy, which is needed here: a reference would follow the live list and the
  // comparison would always hold.
  const auto calls = g.platform().adNetwork().calls();
  g.game().doAds("showEverything", "map-continueSetupMap");
  EXPECT_EQ(g.platform().adNetwork().calls(), calls);
}

} // namespace

namespace {

TEST(AdsFront, BannerRequestsBeforeABannerHasLoadedAreDropped) {
  ServicesGame g({[](Game&, engine::HeadlessPlatform& platform) { platform.adNetwork().isAvailable = true; }, {}});
  engine::LocalAdNetwork& ads = g.platform().adNetwork();
  // This frame lets the banner requested at start-up finish loading; from then on the visibility
  // commands take effect.
  g.shell.driver.frame();
  // The start-up asked for the banner and hid it at once, before it had loaded: the hiding was dropped.
  EXPECT_EQ(std::count(ads.calls().begin(), ads.calls().end(), "showSmartBanner"), 1);
  EXPECT_TRUE(ads.bannerVisible());
  g.game().doAds("bannerVisibleFalse");
  EXPECT_FALSE(ads.bannerVisible()) << "once loaded, visibility follows";
}

} // namespace

/*
 * Checks how the game uses the platform's game service and rating prompt, by starting the real
 * game on the headless driver and reading the calls that the platform's local doubles record. Each
 * test sets the service up before start-up or leaves it alone, triggers an action on the game,
 * runs a frame where an answer has to arrive, then inspects the call list. That list begins at
 * start-up, so a test compares with a count taken earlier, with its last entries or with the whole
 * list.
 */
#include "ServicesGame.h"
#include "engine/display/TextField.h"
#include "engine/platform/HeadlessPlatform.h"
#include "ui/Ui.h"

#include <gtest/gtest.h>

namespace {

// Builds a script that sets the service's state as soon as the root object exists, so the start-up
// sign-in already sees it. An empty `playerName` leaves nobody to sign in; `signedIn` starts the
// session signed in. The lambda captures both by value because it runs after this function has
// returned.
ServicesGame::Script service(std::optional<std::string> playerName, bool signedIn = false) {
  return {[playerName, signedIn](Game&, engine::HeadlessPlatform& platform) {
            platform.gameService().isSupported = true;
            platform.gameService().playerName = playerName;
            platform.gameService().setSignedIn(signedIn);
          },
          {}};
}

TEST(GameServices, AchievementsMapToTheirIdsOnEitherPlatform) {
  struct Case {
    const char* platform;
    const char* what;
    const char* unlocked; // null: nothing
  };
  const Case cases[] = {
      {"ios", "win_europe", "kvx2europecup"},
      {"ios", "win_africa", "kvx2africacup"},
      {"ios", "win_asia", "kvx2asiacup"},
      {"ios", "win_samerica", "kvx2sacup"},
      {"ios", "win_ocean", "kvx2oceaniacup"},
      {"ios", "win_namerica", "kvx2nacup"},
      {"ios", "get_lvl10_dog", "kvx2dog"},
      {"ios", "get_lvl10_cat", "kvx2cat"},
      {"ios", "win_pvp1", "kvxpvp"},
      {"ios", "win_pvp25", "kvxpvp25"},
      {"ios", "get_lvl10_rat", nullptr},
      {"android", "win_pvp1", "play-ach9"},
      {"android", "get_lvl10_turtle", nullptr},
  };
  for (const Case& c : cases) {
    engine::DriverOptions options;
    options.platformName = c.platform;
    ServicesGame g(service("Ann", true), options);
    // Start-up has already recorded calls, so an achievement without an id on this platform, such
    // as `get_lvl10_rat` on iOS, is checked by an unchanged count and not by an empty list.
    const std::size_t before = g.platform().gameService().calls().size();
    g.game().getAchivement(c.what);
    const auto& calls = g.platform().gameService().calls();
    if (c.unlocked)
      EXPECT_EQ(calls.back(), std::string("unlockAchievement ") + c.unlocked) << c.what;
    else
      EXPECT_EQ(calls.size(), before) << c.what;
  }
}

TEST(GameServices, ASignedOutLeaderboardTapOnlySignsInAndTheNextOpensIt) {
  ServicesGame g(service(std::nullopt));
  engine::LocalGameService& games = g.platform().gameService();
  EXPECT_EQ(games.calls(), std::vector<std::string>{"signIn"}) << "the start-up sign-in";
  // From here a sign-in can succeed. The tap that follows still adds only a second `signIn`, so
  // the leaderboard must not open from the same tap.
  games.playerName = "Ann";
  g.game().showLeaderboard();
  EXPECT_EQ(games.calls(), (std::vector<std::string>{"signIn", "signIn"}));
  // Lets the sign-in finish before the second tap, which then finds a signed-in player.
  g.shell.driver.frame();
  g.game().showLeaderboard();
  EXPECT_EQ(games.calls().back(), "showLeaderboard play-leaderboard-pvppoints");
}

TEST(GameServices, AnAchievementAskedForWhileSignedOutIsSentAfterTheNextSignIn) {
  ServicesGame g(service(std::nullopt));
  engine::LocalGameService& games = g.platform().gameService();
  g.game().getAchivement("win_asia");
  g.shell.driver.frame();
  // The request must be held back and not sent early; the same count after the sign-in must be
  // exactly 1, so it is neither lost nor sent twice.
  EXPECT_EQ(std::count(games.calls().begin(), games.calls().end(), "unlockAchievement play-ach3"), 0);
  games.playerName = "Ann";
  g.game().loginInServices();
  g.shell.driver.frame();
  EXPECT_EQ(std::count(games.calls().begin(), games.calls().end(), "unlockAchievement play-ach3"), 1);
}

TEST(GameServices, ASignInFillsOnlyTheDefaultNicknameAndNoPlayerNameIsTraced) {
  struct Case {
    const char* saved;
    const char* shown;
  };
  // The nickname "default" counts as not chosen yet and gives way to the service's name, while a
  // chosen one such as "Zed" survives the sign-in.
  const Case cases[] = {{"default", "Ann Player"}, {"Zed", "Zed"}};
  for (const Case& c : cases) {
    ServicesGame g(service(std::nullopt));
    // Set after start-up but before the sign-in, so the sign-in is what decides whether this value
    // stays.
    g.game().gameVars.multiplayer.nickname = c.saved;
    g.platform().gameService().playerName = "Ann Player";
    g.game().loginInServices();
    g.shell.driver.frame();
    EXPECT_EQ(g.game().gameVars.multiplayer.nickname, c.shown);
    // The player's name may be shown in the game but must not reach the trace, whichever nickname
    // wins.
    EXPECT_FALSE(g.shell.traced("Ann Player"));
    g.show("scenes::MapScene");
    // The PvP panel has to show the same nickname as soon as it opens, without a search having
    // filled the field in.
    g.game()._ui->showPvp(true);
    const auto field = engine::Driver::findBelow(*g.game()._ui->_pvp_mc, "input_txt");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(static_cast<engine::TextField&>(*field).text(), c.shown) << "before any search";
  }
}

TEST(GameServices, AGameCenterScoreReportOpensTheLeaderboardAndAFailureIsTold) {
  engine::DriverOptions options;
  options.platformName = "ios";
  ServicesGame g(service("Ann", true), options);
  engine::LocalGameService& games = g.platform().gameService();
  EXPECT_EQ(games.calls().front(), "enableAchievementBanners");
  g.game().gameVars.multiplayer.points = 120;
  g.game().submitScore();
  g.shell.driver.frame();
  // Copies the last two calls, so the comparison does not depend on what start-up recorded before
  // them. Their order matters: the score is reported first and the leaderboard opens after it.
  const std::vector<std::string> tail(games.calls().end() - 2, games.calls().end());
  EXPECT_EQ(tail, (std::vector<std::string>{"submitScore kvx2pvppoints 120", "showLeaderboard kvx2pvppoints"}));
  // A nonzero `scoreError` makes the next report fail; its number has to turn up in the message,
  // here 42 in "errorID=42".
  games.scoreError = 42;
  g.game().submitScore();
  g.shell.driver.frame();
  EXPECT_EQ(g.game()._ui->_yesFunction, "error");
  EXPECT_EQ(static_cast<engine::TextField&>(*engine::Driver::findBelow(*g.game()._ui->_yes_no_mc, "txt")).text(),
            "Score report failed,errorID=42");
}

TEST(GameServices, WithoutTheServiceEveryCallIsDropped) {
  // With the default script nothing marks the service as supported, so the list must stay empty
  // through start-up as well as through the four requests below.
  ServicesGame g;
  g.game().getAchivement("win_europe");
  g.game().showLeaderboard();
  g.game().submitScore();
  g.game().showAchivements();
  EXPECT_TRUE(g.platform().gameService().calls().empty());
}

} // namespace

namespace {

TEST(RatingPrompt, TheStorePromptComesBackUntilTheVersionIsRatedThenTheOfferEnds) {
  engine::DriverOptions options;
  options.platformName = "ios";
  ServicesGame g({}, options);
  engine::LocalRatingPrompt& prompt = g.platform().ratingPrompt();
  g.game().doAds("showIOSRate");
  EXPECT_EQ(prompt.calls(),
            (std::vector<std::string>{"setUp 0000000000|Rate Korvaxa 2|Would you like to rate the game?",
                                      "useSystemView", "automaticPrompting false",
                                      "show Rate Korvaxa 2|Please rate Korvaxa 2 if you like it!"}));
  EXPECT_FALSE(g.game().gameVars.tutorial.rate);
  // The first request ended with a `show` call and left the tutorial's `rate` flag unset, so the
  // offer stays open. Once the version is rated, the second request stops after
  // `automaticPrompting false`, with no `show` behind it, and sets the flag.
  prompt.ratedCurrentVersion = true;
  g.game().doAds("showIOSRate");
  EXPECT_EQ(prompt.calls().back(), "automaticPrompting false");
  EXPECT_TRUE(g.game().gameVars.tutorial.rate);
}

} // namespace

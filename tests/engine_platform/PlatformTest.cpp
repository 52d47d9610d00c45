/*
 * Exercises the platform layer from its plain helper functions up to the real SDL implementation.
 * The language and URL rules are checked as tables of input and expected answer. The headless
 * platform and the recording loader are then driven by hand: a test raises an event or gives an
 * answer itself and compares what the connected handlers collected. Time and deferred answers come
 * from a main loop that the test advances or runs. The SDL platform is fed through SDL's own event
 * queue, so its test also shows which events a poll leaves behind.
 */
#include "Fixtures.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Trace.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/platform/Urls.h"

#include <SDL.h>
#include <gtest/gtest.h>

using engine::HeadlessPlatform;
using engine::TextEditKey;

// The country matters in the Chinese rows alone: CN or no country gives zh-CN, TW and HK give
// zh-TW. German from Austria stays plain "de", and an empty language falls back to "en".
TEST(Platform, DeviceLanguageCodesFollowTheLocale) {
  struct Case {
    const char* language;
    const char* country;
    const char* code;
  };
  const Case cases[] = {{"en", "US", "en"},    {"ru", "", "ru"},    {"zh", "CN", "zh-CN"}, {"zh", "TW", "zh-TW"},
                        {"zh", "HK", "zh-TW"}, {"zh", "", "zh-CN"}, {"de", "AT", "de"},    {"", "", "en"}};
  for (const Case& c : cases)
    EXPECT_EQ(engine::deviceLanguageCode(c.language, c.country), c.code) << c.language << "_" << c.country;
}

TEST(Platform, OnlyWebAndStoreAddressesAreOpenedAndOnlyWebOnesFetched) {
  struct Case {
    const char* url;
    bool web;
    bool openable;
  };
  const Case cases[] = {
      {"https://example.org/page", true, true},
      {"HTTP://example.org", true, true},
      {"market://details?id=com.korvaxa.two", false, true},
      {"itms-apps://itunes.apple.com/app/id1", false, true},
      {"file:///etc/passwd", false, false},
      {"javascript:alert(1)", false, false},
      {"intent://scan#Intent;end", false, false},
      {"https:", false, false},
      {"https://", false, false},
      {"example.org/no-scheme", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::isWebUrl(c.url), c.web) << c.url;
    EXPECT_EQ(engine::isOpenableUrl(c.url), c.openable) << c.url;
  }
}

TEST(HeadlessPlatform, RecordsOpenedUrlsAndRaisesTheDevicesEvents) {
  engine::MainLoop loop;
  // The headless clock is this start plus the time the loop has advanced: 1.5 seconds add 1500 ms,
  // so timeMs() ends in 001'500 whatever the machine's clock says.
  loop.setEpochStartMs(1'700'000'000'000.0);
  HeadlessPlatform platform(loop);
  platform.setLanguageCode("zh-TW");
  platform.setPlatformName("android");
  EXPECT_EQ(platform.languageCode(), "zh-TW");
  EXPECT_EQ(platform.platformName(), "android");
  loop.advance(1.5);
  EXPECT_EQ(platform.timeMs(), 1'700'000'001'500.0);

  EXPECT_TRUE(platform.openUrl("market://details?id=com.other.game"));
  // A refused address returns false and leaves no entry, so openedUrls() below holds the market
  // address alone.
  EXPECT_FALSE(platform.openUrl("file:///sdcard/secret"));
  EXPECT_EQ(platform.openedUrls(), std::vector<std::string>{"market://details?id=com.other.game"});

  std::vector<std::string> events;
  platform.activated.connect([&] { events.push_back("activate"); });
  platform.deactivated.connect([&] { events.push_back("deactivate"); });
  platform.exiting.connect([&] { events.push_back("exit"); });
  // This handler throws on purpose. pressBack() must return normally even so, or the calls after
  // it would never run and the event list would be cut short.
  platform.backKey.connect([&] { throw std::runtime_error("handler fault"); });
  // The capture has to exist before pressBack() is called, as the fault is visible only in the
  // trace.
  engine::TraceCapture trace;
  platform.textInput.connect([&](const std::string& text) { events.push_back("text " + text); });
  platform.textEditKey.connect([&](TextEditKey key) { events.push_back(key == TextEditKey::Enter ? "enter" : "bs"); });

  platform.deactivate();
  platform.activate();
  platform.pressBack();
  // Typed text and edit keys count only between beginTextInput() and endTextInput(). This call
  // comes too early and the Enter further down too late, which is why neither "text ignored" nor
  // "enter" is among the expected events.
  platform.typeText("ignored");
  platform.beginTextInput();
  platform.typeText("Ωmega");
  platform.pressEditKey(TextEditKey::Backspace);
  platform.endTextInput();
  platform.pressEditKey(TextEditKey::Enter);
  platform.exit();
  EXPECT_TRUE(trace.contains("Uncaught: handler fault")) << "a faulty handler is traced, not thrown";
  EXPECT_EQ(events, (std::vector<std::string>{"deactivate", "activate", "text Ωmega", "bs", "exit"}));
  platform.setKeepAwake(true);
  EXPECT_TRUE(platform.keepAwake());
}

TEST(RecordingUrlLoader, RecordsRequestsAndAnswersOnALaterTurn) {
  engine::MainLoop loop;
  engine::RecordingUrlLoader urls(loop);
  std::vector<std::string> answers;
  auto keep = [&](const engine::UrlResponse& r) {
    answers.push_back(r.ok() ? std::string(r.bytes.begin(), r.bytes.end()) : "error " + r.error);
  };
  engine::UrlRequest feed{"https://feed.example/ads", "POST", "cache=no+cache", {{"pragma", "no-cache"}}};
  const auto id = urls.load(feed, keep);
  engine::UrlRequest other;
  other.url = "https://feed.example/other";
  const auto cancelled = urls.load(other, keep);
  // The loader refuses this scheme by itself: the error arrives without any respond() call. It was
  // queued at load time, before the answer to the first request, and so it comes first in the list
  // of answers.
  engine::UrlRequest ftp;
  ftp.url = "ftp://feed.example/x";
  urls.load(ftp, keep);
  urls.cancel(cancelled);
  EXPECT_TRUE(urls.respond(id, {200, fixtures::bytesOf("<ads/>"), {}}));
  // Once cancelled, an id can no longer be answered: respond() returns false and the callback
  // stays silent.
  EXPECT_FALSE(urls.respond(cancelled, {200, {}, {}}));
  // Callbacks wait for the loop's next turn, so a caller can finish storing the id from load()
  // before its answer comes.
  EXPECT_TRUE(answers.empty()) << "never inside the call";
  loop.runPending();
  EXPECT_EQ(answers, (std::vector<std::string>{"error Unsupported URL scheme", "<ads/>"}));
  // The record keeps the cancelled and the refused request too, three in all, while pending() is
  // empty because nothing is left to answer.
  ASSERT_EQ(urls.requests().size(), 3u);
  const auto& sent = urls.requests()[0].request;
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.body, "cache=no+cache");
  EXPECT_EQ(sent.headers, feed.headers);
  EXPECT_TRUE(urls.pending().empty());
}

TEST(SdlPlatform, TakesItsEventsFromTheQueueAndLeavesTheRest) {
  fixtures::TempDir dir;
  engine::MainLoop loop;
  engine::SdlPlatform platform(loop, "Korvaxa", "Korvaxa2", dir.path());
  EXPECT_EQ(platform.platformName(), "desktop");
  EXPECT_GT(platform.screenSize().width, 0);
  EXPECT_FALSE(platform.languageCode().empty());
  EXPECT_GT(platform.timeMs(), 1.6e12) << "the loop follows the system clock";
  EXPECT_FALSE(platform.openUrl("file:///etc/passwd"));
  // The slot reaches the folder given to the constructor at the flush, as a file named after the
  // slot with .json added.
  platform.storage().set("slot", "k", "v");
  platform.storage().flush("slot");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "slot.json"));

  int backs = 0;
  std::vector<std::string> texts;
  platform.backKey.connect([&] { ++backs; });
  platform.textInput.connect([&](const std::string& t) { texts.push_back(t); });
  platform.beginTextInput();
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&key);
  // Escape and the system's back key both count as back, so the two key events give two calls.
  key.key.keysym.sym = SDLK_AC_BACK;
  SDL_PushEvent(&key);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "hi", sizeof text.text.text);
  SDL_PushEvent(&text);
  SDL_Event mouse{};
  mouse.type = SDL_MOUSEBUTTONDOWN;
  SDL_PushEvent(&mouse);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // One poll takes the two keys, the text and the quit request, but steps over the mouse event
  // queued between them.
  platform.poll();
  platform.endTextInput();
  EXPECT_EQ(backs, 2);
  EXPECT_EQ(texts, std::vector<std::string>{"hi"});
  EXPECT_TRUE(platform.exitRequested());
  SDL_Event left;
  // SDL_GETEVENT also removes the event, so the check does not leave a stray press in SDL's
  // process-wide queue.
  EXPECT_EQ(SDL_PeepEvents(&left, 1, SDL_GETEVENT, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONDOWN), 1)
      << "pointer events stay for the display";
}

#include "ServicesGame.h"
#include "engine/assets/AssetManager.h"
#include "engine/platform/CurlUrlLoader.h"
#include "engine/platform/HeadlessPlatform.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// An HTTP server on 127.0.0.1 with one thread: it answers the feed's POST with the feed and any other path with
// the picture, holding each answer back by `delay`. It stops by itself after a bounded number of connections or
// when the test ends.
class FeedServer {
public:
  explicit FeedServer(std::chrono::milliseconds delay = {}) : delay_(delay) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 8);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
      for (int i = 0; i < 8 && !stop_; ++i)
        serveOne();
    });
  }
  ~FeedServer() { shutDown(); }
  void shutDown() {
    stop_ = true;
    if (thread_.joinable())
      thread_.join();
    if (listener_ >= 0)
      close(listener_);
    listener_ = -1;
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
  // Waits for `fd` in steps, giving up when the test ends.
  bool wait(int fd, std::chrono::milliseconds limit) {
    for (auto waited = std::chrono::milliseconds(0); waited < limit && !stop_;
         waited += std::chrono::milliseconds(50)) {
      pollfd ready{fd, POLLIN, 0};
      if (::poll(&ready, 1, 50) == 1)
        return true;
    }
    return false;
  }
  void serveOne() {
    if (!wait(listener_, std::chrono::seconds(20)))
      return;
    const int peer = accept(listener_, nullptr, nullptr);
    std::string text;
    char buffer[4096];
    while (text.find("\r\n\r\n") == std::string::npos && wait(peer, std::chrono::seconds(5))) {
      const ssize_t n = read(peer, buffer, sizeof buffer);
      if (n <= 0)
        break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    for (auto held = std::chrono::milliseconds(0); held < delay_ && !stop_; held += std::chrono::milliseconds(50))
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const bool feed = text.starts_with("POST /ads.xml");
    std::string body;
    if (feed) {
      body = threeAdFeed(url(""));
    } else {
      const auto bytes = pictureBytes();
      body.assign(bytes.begin(), bytes.end());
    }
    const std::string reply =
        "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    if (!stop_) [[maybe_unused]]
      const auto sent = write(peer, reply.data(), reply.size());
    close(peer);
  }

  std::chrono::milliseconds delay_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

// The game's requests go through the real curl loader to `feed`; the title is held back until the start-up
// house ad has had the chance to load, on the wall clock, because the server runs on it.
ServicesGame::Script realFeed(const std::string& feed) {
  return {[feed](Game& game, engine::HeadlessPlatform& platform) {
            game.houseAdsFeed = feed;
            platform.urlLoader().forwardTo(std::make_unique<engine::CurlUrlLoader>());
          },
          [](Game& game) { game.gameVars.tutorial.lab_new = -1; }};
}

TEST(HouseAdsOverHttp, TheFeedAndItsPictureComeThroughCurlAndTheStartUpAdShows) {
  FeedServer server;
  ServicesGame::Script script = realFeed(server.url("/ads.xml"));
  const auto record = script.afterRecordRead;
  script.afterRecordRead = [&, record](Game& game) {
    record(game);
    // The answers arrive between frames on the wall clock; the driver's frames are virtual.
    for (int i = 0; i < 400 && !Game::assets->getTexture("homeAds0"); ++i) {
      engine::Engine::current()->frame(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  };
  ServicesGame g(script);
  ASSERT_EQ(g.game().ads().homeAdsArr().size(), 2u);
  ASSERT_NE(g.shell.driver.tryFind("homeAds_sp"), nullptr);
  g.shell.driver.tap("homeAds_sp/close_bt");
  g.shell.driver.frame();
  EXPECT_EQ(g.shell.driver.tryFind("homeAds_sp"), nullptr);
  EXPECT_TRUE(g.game().ads().bannerVisible());
}

TEST(HouseAdsOverHttp, AServerGoneOrSlowDelaysNothingThePlayerDoes) {
  struct Case {
    const char* rule;
    bool gone;
  };
  const Case cases[] = {{"gone", true}, {"slow", false}};
  for (const Case& c : cases) {
    FeedServer server(std::chrono::seconds(5));
    const std::string address = server.url("/ads.xml");
    if (c.gone)
      server.shutDown();
    ServicesGame g(realFeed(address));
    g.show("scenes::MapScene");
    EXPECT_EQ(g.shell.driver.tryFind("homeAds_sp"), nullptr) << c.rule;
    EXPECT_TRUE(g.game().ads().bannerVisible()) << c.rule << ": the banner at once";
    if (!c.gone) {
      EXPECT_FALSE(g.shell.traced("in the feed")) << "the title and the map came before the server's answer";
    }
  }
}

} // namespace

/*
 * Starts the real game with a test's hooks run at two fixed points of start-up, and supplies the
 * feed and picture used as web answers. The constructor connects the first hook, runs frames until
 * the overlay interface has been traced, calls the second hook and only then boots on to the
 * title.
 */
#include "ServicesGame.h"

#include <fstream>
#include <iterator>

ServicesGame::ServicesGame(const Script& script, engine::DriverOptions options) : shell(std::move(options)) {
  shell.enter();
  // Right after the entry object's own answer, which only queues the first assets: the ads front comes later.
  shell.main->engine().rootCreated.connect({this, 0}, [this, script] {
    if (script.beforeStart)
      script.beforeStart(game(), platform());
  });
  EXPECT_TRUE(framesUntil(
      shell.driver, [&] { return shell.traced("language: "); }, "the overlay interface"));
  if (script.afterRecordRead)
    script.afterRecordRead(game());
  shell.boot();
}

// Start-up may have stopped before a game or a scene existed, so both are checked. The half second
// of frames lets the closing finish while the driver is still alive.
ServicesGame::~ServicesGame() {
  if (Game::inst && game().mCurrentScene) {
    game().closeScene();
    shell.driver.advance(0.5);
  }
}

void ServicesGame::show(const std::string& scene) {
  game().showScene(scene);
  // Both checks are needed: a scene object must exist, and the name must be the requested one and
  // not that of the scene shown before.
  EXPECT_TRUE(framesUntil(
      shell.driver, [&] { return game().mCurrentScene && game().currentShowingScene == scene; }, scene.c_str()));
}

// `pictureBase` must come without a slash at its end. The first picture carries a query, so the
// feed also exercises addresses that have one.
std::string threeAdFeed(const std::string& pictureBase) {
  return "<?xml version=\"1.0\"?><feed>"
         "<ad slotid=\"InterstitialAd_1\" adurl=\"com.maker.first\" imgurl=\"" +
         pictureBase +
         "/first.png?size=big\"/>"
         "<ad slotid=\"InterstitialAd_2\" adurl=\"com.maker.korvaxa2\" imgurl=\"" +
         pictureBase +
         "/own.png\"/>"
         "<ad slotid=\"InterstitialAd_3\" adurl=\"com.maker.second\" imgurl=\"" +
         pictureBase + "/second.png\"/></feed>";
}

std::vector<std::uint8_t> pictureBytes() {
  // `KORVAXA_ASSETS` must be set in the environment. A file that cannot be opened gives an empty
  // vector.
  std::ifstream in(std::filesystem::path(std::getenv("KORVAXA_ASSETS")) / "textures" / "loading_background.jpg",
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/*
 * Checks how the asset manager turns queued files, folders and web addresses into sounds,
 * textures, atlases, XML, JSON and raw bytes that are looked up by bare name. Each test builds a
 * manager on a temporary folder, enqueues paths, calls loadQueue() and then runs the main loop,
 * since the progress reports arrive from the loop and not inside loadQueue(). A file that fails
 * shows up as a null answer and a message in the trace, while the progress still ends at 1. The
 * last tests cover destruction in the middle of a load and the decoding of pictures at their first
 * draw.
 */
#include "engine/assets/AssetManager.h"

#include "Fixtures.h"
#include "WaitLoop.h"
#include "engine/assets/TextureAtlas.h"
#include "engine/assets/ZipArchive.h"
#include "engine/audio/Sound.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Trace.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/display/Texture.h"
#include "engine/platform/RecordingUrlLoader.h"
#include "engine/render/SoftwareTarget.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

using engine::AssetManager;
using fixtures::bytesOf;

namespace {

// The arm is 10 by 12 pixels cut from a 14 by 14 frame; the negative offsets say that its pixels
// start 2 to the right and 1 down inside that frame. The head has no frame, so its size is that of
// its region, 16 by 8.
const char* kAtlas = R"(<TextureAtlas imagePath="heroes.png">
  <SubTexture name="head" x="0" y="0" width="16" height="8"/>
  <SubTexture name="arm" x="16" y="8" width="10" height="12" frameX="-2" frameY="-1" frameWidth="14" frameHeight="14"/>
</TextureAtlas>)";

class AssetManagerTest : public ::testing::Test {
protected:
  AssetManagerTest() {
    const auto assets = dir.path() / "assets";
    fixtures::writeFile(assets / "audio/click_sfx.wav", fixtures::sineWav(20));
    fixtures::writeFile(assets / "textures/loading_background.jpg", fixtures::solidJpeg(40, 30, 0x336699FF));
    fixtures::writeFile(assets / "textures/heroes.png", fixtures::solidPng(32, 32, 0xFF0000FF));
    fixtures::writeFile(assets / "textures/heroes.xml", bytesOf(kAtlas));
    fixtures::writeFile(assets / "textures/broken.png", bytesOf("not a picture"));
    // Shares its bare name with the picture written next, so lookups have to keep the kinds apart.
    fixtures::writeFile(assets / "particals/fire.pex", bytesOf("<particleEmitterConfig><maxParticles value=\"9\"/>"
                                                               "</particleEmitterConfig>"));
    fixtures::writeFile(assets / "particals/fire.png", fixtures::solidPng(4, 4, 0xFFFFFFFF));
    fixtures::writeFile(assets / "particals/deep/inner/table.json", bytesOf("{\"rows\": [1, 2]}"));
    zip = fixtures::makeZip({{"library.json", bytesOf("{}")}});
    fixtures::writeFile(assets / "pauseShop.zip", zip);
    fixtures::writeFile(assets / "notes.txt", bytesOf("plain"));
  }

  fixtures::TempDir dir;
  fixtures::Bytes zip;
  // The tests build their managers as locals, so these are destroyed before the loop they were
  // given.
  engine::MainLoop loop;
};

} // namespace

TEST_F(AssetManagerTest, FirstQueueLoadsEveryKindUnderItsBareName) {
  AssetManager assets(dir.path(), 1, nullptr, loop);
  for (const char* path : {"assets/audio", "assets/textures", "assets/particals", "assets/pauseShop.zip"})
    assets.enqueue(path);
  // An absolute path; the ones above are relative to the folder given to the manager.
  assets.enqueue(dir.path() / "assets/notes.txt");
  std::vector<double> progress;
  engine::TraceCapture trace;
  assets.loadQueue([&](double ratio) { progress.push_back(ratio); });
  EXPECT_TRUE(progress.empty()) << "nothing is reported inside loadQueue";
  EXPECT_TRUE(assets.isLoading());
  // Runs the loop in steps until 1 has been reported. A loop with nothing pending also ends the
  // wait, so a load that stops short fails in the checks below.
  ASSERT_TRUE(stepUntil([&] { return !loop.hasPending() || (!progress.empty() && progress.back() == 1); },
                        [&] {
                          const auto reports = progress.size();
                          loop.runPending();
                          EXPECT_GE(progress.size(), reports);
                        },
                        "the last report"));
  ASSERT_GE(progress.size(), 3u);
  EXPECT_EQ(progress.back(), 1);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_LT(progress[progress.size() - 2], 1) << "1 comes once, last";
  EXPECT_FALSE(assets.isLoading());

  EXPECT_EQ(assets.getSound("click_sfx")->name(), "click_sfx");
  EXPECT_EQ(assets.getTexture("loading_background")->width(), 40);
  ASSERT_NE(assets.getTexture("fire"), nullptr);
  ASSERT_NE(assets.getXml("fire"), nullptr) << "a texture and an XML may share a name";
  EXPECT_EQ(assets.getXml("fire")->child("particleEmitterConfig").child("maxParticles").attribute("value").as_int(), 9);
  EXPECT_EQ((*assets.getJson("table"))["rows"][1], 2) << "folders are read recursively";
  ASSERT_NE(assets.getByteArray("pauseShop"), nullptr);
  EXPECT_EQ(*assets.getByteArray("pauseShop"), zip) << "an archive is held as its bytes";
  EXPECT_TRUE(engine::ZipArchive(*assets.getByteArray("pauseShop")).contains("library.json"));
  EXPECT_EQ(*assets.getByteArray("notes"), bytesOf("plain"));
  EXPECT_EQ(assets.getTexture("broken"), nullptr);
  EXPECT_TRUE(trace.contains("broken.png")) << "a file that fails is traced by name";
}

TEST_F(AssetManagerTest, AnAtlasBesideItsPictureGivesRegionsByName) {
  AssetManager assets(dir.path(), 1, nullptr, loop);
  assets.enqueue("assets/textures/heroes.png");
  assets.enqueue("assets/textures/heroes.xml");
  assets.loadQueue({});
  loop.runPending();
  const auto atlas = assets.getTextureAtlas("heroes");
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->getNames(), (std::vector<std::string>{"arm", "head"}));
  EXPECT_EQ(assets.getXml("heroes"), nullptr) << "the atlas XML becomes the atlas";
  const auto head = assets.getTexture("head");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->width(), 16);
  EXPECT_EQ(head->height(), 8);
  const auto arm = atlas->getTexture("arm");
  // The region's x is its place in the whole picture, while the width is that of the frame, 14 and
  // not the cut 10.
  EXPECT_EQ(arm->region().x, 16);
  EXPECT_EQ(arm->width(), 14) << "a trimmed region keeps its frame's size";
  // Regions share the picture's pixel data rather than hold a copy.
  EXPECT_EQ(arm->data(), assets.getTexture("heroes")->data());
}

TEST_F(AssetManagerTest, OverlappingQueuesEachReachOne) {
  AssetManager assets(dir.path(), 1, nullptr, loop);
  std::vector<double> first, second;
  assets.enqueue("assets/audio");
  assets.enqueue("assets/particals");
  assets.loadQueue([&](double r) { first.push_back(r); });
  loop.runPending();
  assets.enqueue("assets/pauseShop.zip");
  // The second queue has its own callback. If its reports also reached the first one, 1 would be
  // counted twice there.
  assets.loadQueue([&](double r) { second.push_back(r); });
  loop.runPending();
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(std::count(first.begin(), first.end(), 1.0), 1);
  EXPECT_EQ(std::count(second.begin(), second.end(), 1.0), 1);
  EXPECT_EQ(first.back(), 1);
  EXPECT_EQ(second.back(), 1);
  EXPECT_NE(assets.getSound("click_sfx"), nullptr);
  EXPECT_NE(assets.getByteArray("pauseShop"), nullptr);
  EXPECT_FALSE(assets.isLoading());
}

TEST_F(AssetManagerTest, AnEmptyQueueStillCompletesOnALaterTurn) {
  AssetManager assets(dir.path(), 1, nullptr, loop);
  std::vector<double> progress;
  engine::TraceCapture trace;
  // The capture starts before this line, so the message is caught whether it is traced on
  // enqueueing or on loading. The missing file does not hold the queue back: the one report is 1.
  assets.enqueue("assets/missing.zip");
  assets.loadQueue([&](double r) { progress.push_back(r); });
  EXPECT_TRUE(progress.empty());
  loop.runPending();
  EXPECT_EQ(progress, std::vector<double>{1});
  EXPECT_TRUE(trace.contains("missing.zip"));
}

TEST_F(AssetManagerTest, RemovingFreesAndMissingNamesAnswerNull) {
  AssetManager assets(dir.path(), 1, nullptr, loop);
  assets.enqueue("assets");
  assets.loadQueue({});
  loop.runPending();
  // Held here past the removal, to show that removing disposes the texture even while someone
  // still holds it.
  const auto background = assets.getTexture("loading_background");
  ASSERT_NE(background, nullptr);
  assets.removeTexture("loading_background");
  EXPECT_TRUE(background->disposed());
  assets.removeByteArray("pauseShop");
  assets.removeSound("click_sfx");
  assets.removeXml("fire");
  assets.removeJson("table");
  assets.removeTexture("never-there");
  assets.removeTextureAtlas("heroes");
  struct Case {
    const char* rule;
    bool isNull;
  };
  // The lookups run while this array is built, so it has to stay below the removals.
  const Case cases[] = {
      {"removed texture", assets.getTexture("loading_background") == nullptr},
      {"removed archive", assets.getByteArray("pauseShop") == nullptr},
      {"removed sound", assets.getSound("click_sfx") == nullptr},
      {"removed xml", assets.getXml("fire") == nullptr},
      {"removed json", assets.getJson("table") == nullptr},
      {"removed atlas region", assets.getTexture("head") == nullptr},
      {"unknown texture", assets.getTexture("nope") == nullptr},
      {"a sound is no texture", assets.getTexture("click_sfx") == nullptr},
      {"a texture is no byte array", assets.getByteArray("fire") == nullptr},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(c.isNull) << c.rule;
  // The XML of the same name was removed above; removal touches just the kind it is asked for.
  EXPECT_NE(assets.getTexture("fire"), nullptr);
}

TEST_F(AssetManagerTest, PicturesFromTheWebLoadUnderTheirNameOverHttpOnly) {
  engine::RecordingUrlLoader urls(loop);
  const auto png = fixtures::solidPng(8, 6, 0x00FF00FF);
  urls.setResponder([&](const engine::UrlRequest& request) -> std::optional<engine::UrlResponse> {
    if (request.url == "https://ads.example/a.png")
      return engine::UrlResponse{200, png, {}};
    return engine::UrlResponse{404, bytesOf("missing"), {}};
  });
  AssetManager assets(dir.path(), 1, &urls, loop);
  assets.enqueueWithName("https://ads.example/a.png", "homeAds0");
  assets.enqueueWithName("file:///etc/passwd", "homeAds1");
  assets.enqueueWithName("http://ads.example/gone.png", "homeAds2");
  std::vector<double> progress;
  engine::TraceCapture trace;
  assets.loadQueue([&](double r) { progress.push_back(r); });
  loop.runPending();
  ASSERT_FALSE(progress.empty());
  // Two of the three items fail, one refused before any request and one with a 404, yet the queue
  // completes.
  EXPECT_EQ(progress.back(), 1);
  EXPECT_EQ(assets.getTexture("homeAds0")->width(), 8);
  EXPECT_EQ(assets.getTexture("homeAds1"), nullptr);
  EXPECT_EQ(assets.getTexture("homeAds2"), nullptr);
  ASSERT_EQ(urls.requests().size(), 2u) << "a file address is never requested";
  EXPECT_EQ(urls.requests()[1].request.url, "http://ads.example/gone.png");
  EXPECT_TRUE(trace.contains("homeAds1"));
  EXPECT_TRUE(trace.contains("status 404"));
}

TEST_F(AssetManagerTest, AManagerDestroyedMidLoadLeavesNoWorkBehind) {
  engine::RecordingUrlLoader urls(loop);
  // Declared outside the block, like the loader, because a callback that ran after the manager's
  // end would write to it.
  bool called = false;
  {
    AssetManager assets(dir.path(), 1, &urls, loop);
    assets.enqueueWithName("https://ads.example/a.png", "homeAds0");
    assets.enqueue("assets/audio");
    assets.loadQueue([&](double) { called = true; });
    // The loader has no responder, so the web picture's request stays open and the manager goes
    // out of scope in the middle of its load.
    loop.runPending();
    ASSERT_EQ(urls.pending().size(), 1u);
  }
  EXPECT_TRUE(urls.pending().empty()) << "its requests are cancelled";
  loop.runPending();
  // Covers the time before the destruction too: not even a partial report came while the web
  // picture was waiting.
  EXPECT_FALSE(called);
}

TEST_F(AssetManagerTest, PicturesAreDecodedWhenFirstDrawnNotWhileLoading) {
  AssetManager assets(dir.path(), 1, nullptr, loop);
  assets.enqueue("assets/textures");
  assets.loadQueue({});
  loop.runPending();
  const auto background = assets.getTexture("loading_background");
  const auto head = assets.getTexture("head");
  ASSERT_NE(background, nullptr);
  ASSERT_NE(head, nullptr);
  EXPECT_TRUE(background->data()->rgba.empty());
  EXPECT_TRUE(head->data()->rgba.empty()) << "an atlas's picture too";
  // 32 is the width of the whole heroes picture, not of the 16 pixel head: data() belongs to the
  // atlas's picture.
  EXPECT_EQ(head->data()->width, 32) << "its size read from the header, for the atlas's regions";
  auto stage = std::make_shared<engine::Stage>(40, 30, 0x000000);
  stage->addChild(std::make_shared<engine::Image>(background));
  engine::SoftwareTarget target(40, 30);
  target.render(*stage);
  // The same texture object, fetched before drawing, now holds 40 * 30 * 4 = 4800 bytes, so
  // holders of a texture need not fetch it again.
  EXPECT_EQ(background->data()->rgba.size(), 40u * 30 * 4);
  // The shift by 8 picks blue, 0x99 in the source colour 0x336699FF; JPEG is lossy, hence the
  // margin of 2.
  EXPECT_NEAR(static_cast<int>(target.pixel(20, 15) >> 8 & 0xFF), 0x99, 2) << "drawn as decoded";
  EXPECT_TRUE(head->data()->rgba.empty()) << "what is not drawn stays undecoded";
}

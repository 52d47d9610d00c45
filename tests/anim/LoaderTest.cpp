/*
 * Feeds archives built in memory to LibraryLoader and turns the main loop until the future
 * completes. The tests follow a load from the zip through version, manifest and choice of texture
 * group to the atlases, and check how a break along that way is reported. Others look at the
 * finished library: scaled regions, name clashes, and atlases that are decoded only when first
 * drawn.
 */
#include "AnimSupport.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/display/Texture.h"
#include "engine/render/SoftwareTarget.h"
#include "zembra/display/LibraryLoader.h"
#include "zembra/display/Movie.h"

#include <gtest/gtest.h>

using namespace animtest;

namespace {

// One layer showing "img" for two frames; the image must come from a texture group, which a test
// may leave out.
Json imageMovie() {
  return Json::array({movie("m", Json::array({layer("pic", Json::array({keyframe(0, 2, {{"ref", "img"}})}))}))});
}

Bytes goodArchive() {
  return archive(manifest(imageMovie(), Json::array({group(1, "atlas0.png", {"img"})})), {{"atlas0.png", png(16, 16)}});
}

class LoaderTest : public ::testing::Test, public LoopFixture {
protected:
  // Expects the load to give no library and hands back the message for the caller to compare.
  std::string failure(Bytes bytes, double scale = 1) {
    std::string error;
    EXPECT_EQ(load(*this, std::move(bytes), scale, &error), nullptr);
    return error;
  }
};

} // namespace

// Completion waits for the loop even though the bytes are at hand, which gives the caller time to
// connect its handlers.
TEST_F(LoaderTest, NothingCompletesInsideLoadBytes) {
  auto future = zembra::LibraryLoader::loadBytes(goodArchive());
  EXPECT_FALSE(future->isComplete());
  std::shared_ptr<zembra::Library> library;
  future->succeeded().connect([&](const std::any& v) { library = std::any_cast<std::shared_ptr<zembra::Library>>(v); });
  ASSERT_TRUE(settle(*future));
  ASSERT_NE(library, nullptr) << "handlers connected after the call hear the outcome";
  EXPECT_EQ(library->createMovie("m")->name(), "m");
}

// The version must match "2" exactly, so a trailing line break is refused and shown as it is. With
// manifest and version both missing, the message names the manifest. The "atlas0.jpg" entry holds
// PNG bytes and is still not accepted: the entry's name decides.
TEST_F(LoaderTest, ArchiveErrorsCarryTheirMessages) {
  const Json withAtlas = manifest(imageMovie(), Json::array({group(1, "atlas0.png", {"img"})}));
  const Json jpegAtlas = manifest(imageMovie(), Json::array({group(1, "atlas0.jpg", {"img"})}));
  Json noMd5 = manifest();
  noMd5.erase("md5");
  struct Case {
    const char* name;
    Bytes bytes;
    std::string message;
  };
  const Case cases[] = {
      {"version 1", archive(manifest(), {}, "1"), "Zip is version 1 but the code needs 2"},
      {"version with a line break", archive(manifest(), {}, "2\n"), "Zip is version 2\n but the code needs 2"},
      {"no manifest", zip({{"version", text("2")}}), "library.json missing from zip"},
      {"neither manifest nor version", zip({{"md5", text("0")}}), "library.json missing from zip"},
      {"no version", zip({{"library.json", text(manifest().dump())}}), "version missing from zip"},
      {"missing atlas of the chosen group", archive(withAtlas),
       "Expected an atlas 'atlas0.png', but it wasn't in the zip"},
      {"atlas entry neither atf nor PNG", archive(jpegAtlas, {{"atlas0.jpg", png(4, 4)}}),
       "Expected an atlas 'atlas0.jpg', but it wasn't in the zip"},
      {"missing md5", archive(noMd5), "Required field 'md5' not present in " + noMd5.dump()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(failure(c.bytes), c.message) << c.name;
}

// These messages come from the readers and decoders below the loader, so only a fragment is
// compared.
TEST_F(LoaderTest, BrokenDataFailsWithTheReadersOrDecodersError) {
  Json atf = manifest(imageMovie(), Json::array({group(1, "atlas0.atf", {"img"})}));
  atf["textureFormat"] = "atf";
  struct Case {
    const char* name;
    Bytes bytes;
    std::string fragment;
  };
  const Case cases[] = {
      {"not a zip", text("plain text, no archive"), ""},
      {"manifest not JSON", zip({{"library.json", text("{\"frameRate\": ")}, {"version", text("2")}}), "parse"},
      {"atf atlas", archive(atf, {{"atlas0.atf", text("ATF")}}), "atf data"},
      {"atlas not an image",
       archive(manifest(imageMovie(), Json::array({group(1, "atlas0.png", {"img"})})), {{"atlas0.png", text("no")}}),
       ""},
  };
  for (const auto& c : cases) {
    const std::string message = failure(c.bytes);
    EXPECT_FALSE(message.empty()) << c.name;
    EXPECT_NE(message.find(c.fragment), std::string::npos) << c.name << ": " << message;
  }
}

TEST_F(LoaderTest, AFailedDecodeCancelsTheAtlasesStillQueued) {
  Json g = group(1, "atlas0.png", {"img"});
  // A second atlas in the same group, with a readable picture, so that only the first can cause
  // the failure.
  g["atlases"].push_back({{"file", "atlas1.png"},
                          {"textures", Json::array({{{"symbol", "b"}, {"rect", {0, 0, 4, 4}}, {"origin", {0, 0}}}})}});
  int failures = 0;
  auto future = zembra::LibraryLoader::loadBytes(
      archive(manifest(imageMovie(), Json::array({g})), {{"atlas0.png", text("broken")}, {"atlas1.png", png(8, 8)}}));
  future->failed().connect([&](const std::exception_ptr&) { ++failures; });
  ASSERT_TRUE(settle(*future));
  // If the second atlas were still queued, these turns would let it report and raise the count.
  for (int i = 0; i < 10; ++i)
    loop.advance(0.001);
  EXPECT_FALSE(future->isSuccessful());
  EXPECT_EQ(failures, 1);
}

TEST_F(LoaderTest, AFailedLoadAnnouncesOnce) {
  int failures = 0;
  auto future = zembra::LibraryLoader::loadBytes(archive(manifest(), {{"later.png", text("x")}}, "1"));
  future->failed().connect([&](const std::exception_ptr&) { ++failures; });
  // Success counts too, so 1 stands for a single outcome of either kind.
  future->succeeded().connect([&](const std::any&) { ++failures; });
  settle(*future);
  for (int i = 0; i < 10; ++i)
    loop.advance(0.001);
  EXPECT_EQ(failures, 1);
}

// The largest scale factor not above the wanted scale wins: 1.8 takes 1, and 3.5 takes 2. Below
// both, 0.5 takes the smaller. A region of 10 atlas pixels at factor 2 is 5 wide. The zip holds
// just the chosen group's atlas, so a load that asked for the other would fail.
TEST_F(LoaderTest, OnlyTheChosenGroupsAtlasesMustBePresent) {
  const Json groups = Json::array({group(1, "atlas0.png", {"img"}), group(2, "atlas0@2x.png", {"img"})});
  struct Case {
    double scale;
    const char* present;
    double expectedWidth;
  };
  const Case cases[] = {
      {1.8, "atlas0.png", 10}, {2.0, "atlas0@2x.png", 5}, {3.5, "atlas0@2x.png", 5}, {0.5, "atlas0.png", 10}};
  for (const auto& c : cases) {
    std::string error;
    auto library = load(*this, archive(manifest(imageMovie(), groups), {{c.present, png(32, 32)}}), c.scale, &error);
    ASSERT_NE(library, nullptr) << c.scale << ": " << error;
    EXPECT_EQ(library->createImage("img")->texture()->width(), c.expectedWidth) << c.scale;
  }
}

// Size and origin are divided by the factor 2: 100 x 50 becomes 50 x 25, and the origin (6, 4)
// becomes the pivot (3, 2). The region's corner stays at (10, 20), because it addresses pixels in
// the atlas.
TEST_F(LoaderTest, ScaledAtlasDividesRegionAndPivot) {
  Json g = group(2, "atlas0@2x.png", {"img"});
  g["atlases"][0]["textures"][0]["rect"] = {10, 20, 100, 50};
  g["atlases"][0]["textures"][0]["origin"] = {6, 4};
  std::string error;
  auto library =
      load(*this, archive(manifest(imageMovie(), Json::array({g})), {{"atlas0@2x.png", png(128, 80)}}), 2, &error);
  ASSERT_NE(library, nullptr) << error;
  const auto image = library->createImage("img");
  EXPECT_EQ(image->texture()->width(), 50);
  EXPECT_EQ(image->texture()->height(), 25);
  EXPECT_EQ(image->texture()->region().x, 10) << "in atlas pixels";
  EXPECT_EQ(image->texture()->region().y, 20);
  EXPECT_EQ(image->pivotX(), 3);
  EXPECT_EQ(image->pivotY(), 2);
  EXPECT_EQ(image->name(), "img");
}

// Both kinds share one set of names, and loading accepts the clash instead of refusing it.
TEST_F(LoaderTest, AMovieIdShadowsAnImageSymbolOfTheSameName) {
  Json movies = imageMovie();
  movies.push_back(movie("img2", Json::array({layer("pic", Json::array({keyframe(0, 1, {{"ref", "img"}})}))})));
  std::string error;
  auto library = load(
      *this,
      archive(manifest(movies, Json::array({group(1, "atlas0.png", {"img", "img2"})})), {{"atlas0.png", png(32, 16)}}),
      1, &error);
  ASSERT_NE(library, nullptr) << error;
  EXPECT_NE(std::dynamic_pointer_cast<zembra::Movie>(library->createDisplayObject("img2")), nullptr);
}

// Loading does not check what the movies refer to: the missing "img" comes up only when a movie
// showing it is created.
TEST_F(LoaderTest, WithoutTextureGroupsOnlyMoviesLoad) {
  std::string error;
  auto library = load(*this, archive(manifest(imageMovie())), 1, &error);
  ASSERT_NE(library, nullptr) << error;
  EXPECT_THROW(
      {
        try {
          library->createMovie("m");
        } catch (const std::exception& e) {
          EXPECT_STREQ(e.what(), "No such id 'img'");
          throw;
        }
      },
      std::exception);
}

TEST_F(LoaderTest, AnAtlasIsDecodedAtItsFirstUploadAndAgainFromTheBytesItCameFrom) {
  std::string error;
  auto library = load(*this, goodArchive(), 1, &error);
  ASSERT_NE(library, nullptr) << error;
  const auto image = library->createImage("img");
  // Held by reference, so that pixels filled in by the draw below are seen through it.
  const engine::TextureData& atlas = *image->texture()->data();
  EXPECT_EQ(atlas.width, 16);
  EXPECT_EQ(atlas.height, 16);
  EXPECT_TRUE(atlas.rgba.empty()) << "nothing decoded while loading";
  ASSERT_TRUE(atlas.reload) << "decoded when first drawn, and a window may let go of the pixels once uploaded";
  auto stage = std::make_shared<engine::Stage>(16, 16, 0x000000);
  stage->addChild(image);
  engine::SoftwareTarget target(16, 16);
  target.render(*stage);
  // Four bytes for each of 16 x 16 pixels, 1024 in all. Decoding again must give the same pixels,
  // or a texture uploaded afresh would change its look.
  ASSERT_EQ(atlas.rgba.size(), 16u * 16 * 4) << "decoded by the first draw, kept by a renderer that lets go of nothing";
  EXPECT_EQ(atlas.reload(), atlas.rgba);
}

/*
 * Tests a loaded library as a factory: creation by symbol, its errors, and disposal. Each test
 * gets its own library, loaded from an archive built in memory, so that disposing it affects no
 * other test.
 */
#include "AnimSupport.h"
#include "engine/display/Image.h"
#include "zembra/display/Movie.h"

#include <gtest/gtest.h>

using namespace animtest;

namespace {

class LibraryTest : public ::testing::Test, public LoopFixture {
protected:
  // "loop" shows itself, yet the archive must load: the cycle is found only when the movie is
  // created. "m" runs for 4 frames, two with the image and two without.
  void SetUp() override {
    const Json movies = Json::array(
        {movie("m", Json::array({layer("pic", Json::array({keyframe(0, 2, {{"ref", "img"}}), keyframe(2, 2)}))})),
         movie("loop", Json::array({layer("self", Json::array({keyframe(0, 1, {{"ref", "loop"}})}))}))});
    std::string error;
    library = load(
        *this, archive(manifest(movies, Json::array({group(1, "atlas0.png", {"img"})})), {{"atlas0.png", png(16, 16)}}),
        1, &error);
    ASSERT_NE(library, nullptr) << error;
  }
  std::shared_ptr<zembra::Library> library;
};

} // namespace

TEST_F(LibraryTest, CreationErrors) {
  struct Case {
    const char* name;
    std::function<void(zembra::Library&)> call;
    std::string message;
  };
  const Case cases[] = {
      {"unknown symbol", [](zembra::Library& l) { l.createDisplayObject("nope"); }, "No such id 'nope'"},
      {"image of a movie", [](zembra::Library& l) { l.createImage("m"); }, "m is not an Image"},
      {"movie of an image", [](zembra::Library& l) { l.createMovie("img"); }, "img is not a Movie"},
      {"a symbol inside itself", [](zembra::Library& l) { l.createMovie("loop"); }, "Symbol 'loop' contains itself"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(errorOf([&] { c.call(*library); }), c.message) << c.name;
    EXPECT_NE(library->createMovie("m"), nullptr) << "the library stays usable after " << c.name;
  }
}

// Disposal is checked before the symbol is looked up, so even the unknown "nope" reports it. A
// second dispose is an error too, so holders of a shared library must agree on who calls it.
TEST_F(LibraryTest, DisposeFreesTexturesAndEndsTheLibrary) {
  const auto image = library->createImage("img");
  library->dispose();
  EXPECT_TRUE(image->texture()->disposed());
  const char* disposed = "This Library has been disposed";
  EXPECT_EQ(errorOf([&] { library->createMovie("m"); }), disposed);
  EXPECT_EQ(errorOf([&] { library->createImage("img"); }), disposed);
  EXPECT_EQ(errorOf([&] { library->createDisplayObject("nope"); }), disposed);
  EXPECT_EQ(errorOf([&] { library->dispose(); }), disposed);
}

// 0.05 s at 30 frames per second is 1.5 frames, so the playing movie shows frame 1 while the
// stopped one stays on 0.
TEST_F(LibraryTest, MoviesOfOneSymbolAreIndependent) {
  const auto a = library->createMovie("m");
  const auto b = library->createMovie("m");
  a->stop();
  a->advanceTime(0.05);
  b->advanceTime(0.05);
  EXPECT_EQ(a->frame(), 0);
  EXPECT_EQ(b->frame(), 1);
  EXPECT_NE(a->getChildByName("pic"), b->getChildByName("pic"));
}

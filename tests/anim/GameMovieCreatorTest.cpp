/*
 * Drives movies made by MovieCreator with a main loop and a stage, both built for each test. Being
 * on the stage is what puts a movie on the clock, so frames are counted in steps of 1/30 second,
 * the library's frame rate.
 */
#include "AnimSupport.h"
#include "engine/display/Stage.h"
#include "utils/MovieCreator.h"

#include <gtest/gtest.h>

using namespace animtest;

namespace {

class GameMovieCreatorTest : public ::testing::Test, public LoopFixture {
protected:
  std::shared_ptr<engine::Stage> stage = std::make_shared<engine::Stage>(800, 600);
  MovieCreator creator{libraryOf(Json::array({labelledMovie("ten", 10)}))};
  void frames(int n) {
    for (int i = 0; i < n; ++i)
      loop.advance(1.0 / 30);
  }
};

} // namespace

TEST_F(GameMovieCreatorTest, AMovieAdvancesOnlyAfterItReachesTheStage) {
  auto movie = creator.createMovie("ten");
  auto box = std::make_shared<engine::Sprite>();
  box->addChild(movie);
  loop.advance(0.5 / 30);
  frames(3);
  EXPECT_EQ(movie->frame(), 0) << "in a container off the stage";
  stage->addChild(box);
  frames(3);
  EXPECT_EQ(movie->frame(), 3);
}

TEST_F(GameMovieCreatorTest, AMovieShownAgainStaysOnItsFrame) {
  auto movie = creator.createMovie("ten");
  stage->addChild(movie);
  // Half a frame ahead keeps later readings off the frame borders: 0.5 + 2 = 2.5 frames shows
  // frame 2 whatever the rounding.
  loop.advance(0.5 / 30);
  frames(2);
  EXPECT_EQ(movie->frame(), 2);
  stage->removeChild(movie.get());
  frames(2);
  stage->addChild(movie);
  frames(2);
  EXPECT_EQ(movie->frame(), 2);
  movie->goTo(5);
  EXPECT_EQ(movie->frame(), 5) << "explicit jumps still work";
}

TEST_F(GameMovieCreatorTest, CreatorsShareTheLibraryAndItsDisposal) {
  MovieCreator other(creator.library());
  auto a = creator.createMovie("ten");
  auto b = other.createMovie("ten");
  EXPECT_NE(a, b);
  other.library()->dispose();
  // The inner catch checks the message and rethrows, so that EXPECT_THROW can check the type as
  // well.
  for (MovieCreator* c : {&creator, &other})
    EXPECT_THROW(
        {
          try {
            c->createMovie("ten");
          } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "This Library has been disposed");
            throw;
          }
        },
        std::runtime_error);
}

/*
 * Checks the arithmetic of the map's view first and then the touch holder that applies it to
 * drags, pinches, the wheel and glides. The map is 2000 by 1000 on a stage of 800 by 600, and its
 * contents are centred on the holder, so the holder's position is where the map's middle lies on
 * the stage. The fixture acts as the holder's owner and records each request to show dots.
 * Gestures change the pose at once, whereas the released scale, scX, is taken over at a release or
 * when the wheel comes to rest.
 */
#include "scenes/TouchMap.h"

#include "engine/anim/ClockScope.h"
#include "engine/display/Quad.h"
#include "engine/testing/Driver.h"
#include "model/creatures/WorldCup.h"

#include <cmath>
#include <gtest/gtest.h>

using engine::Point;
using scenes::MapPose;
using scenes::TouchMap;
namespace mapview = scenes::mapview;

namespace {

constexpr double contW = 2000;
constexpr double contH = 1000;

// At scale 1 the map reaches 1000 to each side and 500 up and down. So x lies between 800 - 1000 =
// -200 and 1000, and y between 600 - 500 = 100 and 500 + 50 = 550. At 1.5 the upper limits become
// 1500 and 750 + 50 = 800. At 0.3 the limits cross, with y at most 200 but at least 450, and the
// upper one is taken.
TEST(MapViewTest, ReleaseBoundsKeepTheStageCoveredAndTestTheHighSideFirst) {
  struct Case {
    const char* rule;
    Point target;
    double scale;
    Point expected;
  } const cases[] = {
      {"inside stays", {400, 300}, 1, {400, 300}},
      {"no gap at the left", {1200, 300}, 1, {1000, 300}},
      {"no gap at the right", {-500, 300}, 1, {-200, 300}},
      {"at most 50 at the top", {400, 700}, 1, {400, 550}},
      {"no gap at the bottom", {400, -300}, 1, {400, 100}},
      {"bounds follow the scale", {1600, 900}, 1.5, {1500, 800}},
      {"zoomed out: both corners", {-200, -100}, 0.75, {50, 225}},
      // A map narrower than the stage: the high side's test comes first and wins.
      {"narrow map, high side wins", {500, 400}, 0.3, {300, 200}},
  };
  for (const Case& c : cases) {
    const Point got = mapview::clamped(c.target, c.scale, contW, contH);
    EXPECT_DOUBLE_EQ(got.x, c.expected.x) << c.rule;
    EXPECT_DOUBLE_EQ(got.y, c.expected.y) << c.rule;
  }
}

TEST(MapViewTest, CentringPutsTheMapPointInTheMiddleOfTheStage) {
  for (const double scale : {0.65, 1.0, 1.5}) {
    // The result is not held to the bounds: at scale 1 it is x = 400 + 59 = 459 and y = 300 + 274
    // = 574, although 550 is the limit there.
    const Point at = mapview::centring({941, 226}, scale, contW, contH);
    MapPose pose{at.x, at.y, scale};
    // Map points are counted from the top left corner, the holder's from the middle, hence the
    // shift by half the size.
    const Point shown = pose.matrix().apply({941 - contW / 2, 226 - contH / 2});
    EXPECT_NEAR(shown.x, 400, 1e-9);
    EXPECT_NEAR(shown.y, 300, 1e-9);
  }
}

// A pan moves by half the finger's way times the scale: 100 gives 50, and 10 at 1.5 gives 7.5. A
// fling uses 2.5 times the last movement and the scale: 10 gives 25, and -4 at 1.5 gives -15. A
// component that did not move keeps its earlier value, as 9 does here.
TEST(MapViewTest, OneFingerPansAtHalfSpeedTimesTheReleasedScaleAndKeepsAStillComponentsFling) {
  const MapPose moved = mapview::panned({400, 300, 1}, {100, 0}, 1);
  EXPECT_DOUBLE_EQ(moved.x, 450);
  EXPECT_DOUBLE_EQ(moved.y, 300);
  EXPECT_DOUBLE_EQ(mapview::panned({400, 300, 1.5}, {0, 10}, 1.5).y, 307.5);

  const Point flung = mapview::fling({7, 9}, {10, 0}, 1);
  EXPECT_DOUBLE_EQ(flung.x, 25);
  EXPECT_DOUBLE_EQ(flung.y, 9);
  EXPECT_DOUBLE_EQ(mapview::fling({0, 0}, {0, -4}, 1.5).y, -15);
}

TEST(MapViewTest, PinchScalesByTheSpreadAboutTheMidpointWithinItsLimits) {
  struct Case {
    const char* rule;
    double from;
    double to;
    double expected;
  } const cases[] = {
      {"spread doubles", 100, 200, 1.5}, // 2 is above the limit
      {"spread grows a fifth", 100, 120, 1.2},
      {"spread halves", 100, 50, 0.75},
      {"spread shrinks a tenth", 100, 90, 0.9},
  };
  for (const Case& c : cases) {
    // The fingers lie evenly about x = 350 before and after, so only the spread changes. Doubling
    // it would give 2 and halving it 0.5, which the limits turn into 1.5 and 0.75.
    const MapPose pose = mapview::pinched({400, 300, 1}, {350 - c.from / 2, 300}, {350 + c.from / 2, 300},
                                          {350 - c.to / 2, 300}, {350 + c.to / 2, 300});
    EXPECT_DOUBLE_EQ(pose.scale, c.expected) << c.rule;
    // The map point that lay under the fingers' midpoint stays under it.
    EXPECT_NEAR(pose.matrix().apply({pose.pivotX, pose.pivotY}).x, 350, 1e-9) << c.rule;
    // The pivot is the midpoint in the map's own coordinates: (350 - 400) / 1 = -50.
    EXPECT_DOUBLE_EQ(pose.pivotX, -50) << c.rule;
  }
}

TEST(MapViewTest, PinchFollowsTheMidpointAndRecentringKeepsWhatIsShown) {
  const MapPose start{400, 300, 1.2, 0, 0};
  // Both spreads are 200, so the scale stays and only the midpoint moves, from (400, 200) to (420,
  // 230).
  const MapPose pinched = mapview::pinched(start, {300, 200}, {500, 200}, {320, 230}, {520, 230});
  EXPECT_DOUBLE_EQ(pinched.scale, 1.2);
  EXPECT_DOUBLE_EQ(pinched.x, 420);
  EXPECT_DOUBLE_EQ(pinched.y, 230);
  // Moves the pivot back to the origin and makes up for it in the position. The pivot's y was (200
  // - 300) / 1.2, about -83.3, so y becomes 230 + 83.3 x 1.2 = 330.
  const MapPose rest = mapview::recentred(pinched);
  EXPECT_EQ(rest.pivotX, 0);
  EXPECT_EQ(rest.pivotY, 0);
  for (const Point p : {Point{0, 0}, Point{-300, 120}, Point{640, -80}}) {
    EXPECT_NEAR(rest.matrix().apply(p).x, pinched.matrix().apply(p).x, 1e-9);
    EXPECT_NEAR(rest.matrix().apply(p).y, pinched.matrix().apply(p).y, 1e-9);
  }
  // The map moved by the midpoint's 20 across and 30 down.
  EXPECT_NEAR(rest.x, 420, 1e-9);
  EXPECT_NEAR(rest.y, 330, 1e-9);
}

// A map holder on a stage, fed by the driver's touches, with an owner that records what it is asked to show.
struct TouchMapTest : ::testing::Test, TouchMap::Owner {
  engine::Driver driver;
  std::shared_ptr<engine::Sprite> scene = std::make_shared<engine::Sprite>();
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::ClockScope> clock;
  std::shared_ptr<TouchMap> map;
  WorldCup cup;
  std::vector<std::pair<std::string, bool>> shown;

  void showDots(const std::string& whatContinent, bool forceShow) override {
    shown.emplace_back(whatContinent, forceShow);
  }
  const std::vector<ContinentCoord>& continents() const override { return cup.coords; }

  void SetUp() override {
    engine = std::make_unique<engine::Engine>(driver.services(), 800, 600, [this] { return scene; });
    engine->start();
    // The map is given this clock by reference, so the clock must exist first and go last;
    // TearDown therefore removes the map before disposing of it.
    clock = std::make_unique<engine::ClockScope>(driver.loop());
    map = std::make_shared<TouchMap>(std::make_shared<engine::Quad>(contW, contH, 0x336633), *this, *clock);
    map->setPosition(400, 300);
    scene->addChild(map);
    // One frame puts the map on display before a test sends touches to it.
    driver.frame();
  }
  void TearDown() override {
    map->removeFromParent(true);
    clock->dispose();
  }
};

TEST_F(TouchMapTest, ContentsAreCentredOnTheHoldersOrigin) {
  EXPECT_EQ(map->contW, contW);
  EXPECT_EQ(map->contH, contH);
  EXPECT_EQ(map->contents->x(), -1000);
  EXPECT_EQ(map->contents->y(), -500);
  EXPECT_EQ(map->scX, 1);
}

TEST_F(TouchMapTest, ADragOf100MovesTheMap50AndTheLastMovementFlingsOnRelease) {
  // Ten steps of 10 pan the map by 10 x 5 = 50. The release then flings by the last step alone, 10
  // x 2.5 = 25, from 450 to 475.
  driver.pressAt({300, 300});
  for (int step = 1; step <= 10; ++step) {
    driver.moveTo({300.0 + 10 * step, 300});
    driver.frame();
  }
  EXPECT_DOUBLE_EQ(map->x(), 450);
  driver.releaseAt({400, 300});
  EXPECT_DOUBLE_EQ(map->dx, 0) << "the release spends the fling";
  driver.advance(0.3);
  EXPECT_DOUBLE_EQ(map->x(), 475);
  EXPECT_DOUBLE_EQ(map->y(), 300);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().first, "allContinents");

  // A tap after the fling leaves the map where it is.
  driver.tapAt({400, 300});
  driver.advance(0.3);
  EXPECT_DOUBLE_EQ(map->x(), 475);
}

TEST_F(TouchMapTest, AFlingTowardTheEdgeStopsAtTheBounds) {
  // Twenty steps of 10 both ways pan by 100, to (1050, 600). Bounds do not hold during the drag,
  // so x may pass 1000; the release pulls the map back to (1000, 550).
  map->setPose({950, 500, 1});
  driver.pressAt({100, 300});
  for (int step = 1; step <= 20; ++step) {
    driver.moveTo({100.0 + 10 * step, 300 + 10.0 * step});
    driver.frame();
  }
  EXPECT_DOUBLE_EQ(map->x(), 1050);
  driver.releaseAt({300, 500});
  driver.advance(0.3);
  EXPECT_DOUBLE_EQ(map->x(), 1000);
  EXPECT_DOUBLE_EQ(map->y(), 550) << "at most 50 units open at the top";
}

TEST_F(TouchMapTest, APinchStopsAtItsLimitsAndItsReleaseChoosesTheDots) {
  driver.pinch({400, 300}, 100, 400);
  EXPECT_DOUBLE_EQ(map->scaleX(), 1.5);
  EXPECT_DOUBLE_EQ(map->scX, 1.5);
  ASSERT_FALSE(shown.empty());
  // At 1.5 over the middle of the map the nearest continent's centring position is africa's.
  EXPECT_EQ(shown.back().first, "africa");
  // Lets the motion started by the release finish before the next pinch begins.
  driver.advance(0.3);

  driver.pinch({400, 300}, 400, 50);
  EXPECT_DOUBLE_EQ(map->scaleX(), 0.75);
  EXPECT_EQ(shown.back().first, "allContinents");
}

// 1.25 is the first scale at which a release shows a continent's cups; just below, at 1.24, the
// whole map's dots stay. The tap serves as a release without movement, so the pose set before it
// decides.
TEST_F(TouchMapTest, TheReleasedScaleDecidesBetweenAllContinentsAndTheNearestCups) {
  struct Case {
    double scale;
    const char* expected;
  } const cases[] = {{1.24, "allContinents"}, {1.25, "europe"}};
  for (const Case& c : cases) {
    const auto point = mapview::centring({941, 226}, c.scale, contW, contH);
    map->setPose({point.x, point.y, c.scale});
    driver.tapAt({400, 300});
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().first, c.expected) << c.scale;
    EXPECT_EQ(map->scX, c.scale);
  }
}

TEST_F(TouchMapTest, TheNearestContinentIsMeasuredAtTheReleasedScale) {
  // Set directly because the search uses the released scale, not the one on display, which is
  // still 1 here. The position asked about is 10 off Asia's own.
  map->scX = 1.5;
  const auto asia = mapview::centring({1513, 327}, 1.5, contW, contH);
  map->findNearContinentAndShowDots(asia.x + 10, asia.y - 10);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().first, "asia");
}

TEST_F(TouchMapTest, TheWheelZoomsAboutThePointer) {
  const Point pointer{250, 200};
  // The map point under the pointer before the zoom; it has to be under the pointer afterwards
  // too.
  const Point under = map->globalToLocal(pointer);
  driver.stage().wheel(pointer.x, pointer.y, 3);
  EXPECT_NEAR(map->scaleX(), std::pow(1.1, 3), 1e-12);
  const Point still = map->localToGlobal(under);
  EXPECT_NEAR(still.x, pointer.x, 1e-9);
  EXPECT_NEAR(still.y, pointer.y, 1e-9);

  // Twenty notches back would go far below the lower limit, so the scale stops at 0.75.
  driver.stage().wheel(pointer.x, pointer.y, -20);
  EXPECT_DOUBLE_EQ(map->scaleX(), 0.75);
}

TEST_F(TouchMapTest, AWheelZoomEndsAsAPinchsReleaseWhenTheWheelRestsForAThirdOfASecond) {
  struct Case {
    const char* what;
    int notches;
    bool cups;
  };
  // 1.1 x 1.1 = 1.21 stays below 1.25; a third notch passes it.
  const Case cases[] = {{"two notches", 2, false}, {"three notches", 3, true}};
  const Point pointer{250, 200};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map->setPose({400, 300, 1, 0, 0});
    map->scX = 1;
    shown.clear();
    for (int notch = 0; notch < c.notches; ++notch) {
      driver.stage().wheel(pointer.x, pointer.y, 1);
      // 0.2 s is shorter than the rest of a third of a second, but two such waits are longer. That
      // nothing is shown after the second notch proves that each notch starts the wait anew.
      driver.advance(0.2);
      EXPECT_TRUE(shown.empty()) << "no release while the wheel turns";
      EXPECT_DOUBLE_EQ(map->scX, 1);
    }
    // Together with the 0.2 s after the last notch this makes 0.35 s, just past the third of a
    // second.
    driver.advance(0.15);
    EXPECT_NEAR(map->scX, std::pow(1.1, c.notches), 1e-12) << "the rest takes the scale as a release does";
    EXPECT_EQ(map->pivotX(), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first != "allContinents", c.cups) << shown[0].first;
    // Lets the motion begun by the release end, so that it can't disturb the pose set for the next
    // case.
    driver.advance(0.3);
  }
}

TEST_F(TouchMapTest, AGlideTakesNoTouchAndShowsItsViewOnArrival) {
  // The last two arguments are the glide's seconds and the forced showing, which reaches the owner
  // as true on arrival.
  map->centerZoomOn({"asia", 1513, 327}, 1.5, 0.3, true);
  EXPECT_FALSE(map->touchAttached());
  driver.advance(0.15);
  // Halfway through nothing has been asked for; the dots belong to the view the glide arrives at.
  EXPECT_TRUE(shown.empty());
  driver.advance(0.2);
  const auto target = mapview::centring({1513, 327}, 1.5, contW, contH);
  EXPECT_DOUBLE_EQ(map->x(), target.x);
  EXPECT_DOUBLE_EQ(map->y(), target.y);
  EXPECT_DOUBLE_EQ(map->scaleX(), 1.5);
  EXPECT_DOUBLE_EQ(map->scX, 1) << "the glide leaves the released scale";
  EXPECT_TRUE(map->touchAttached());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], std::make_pair(std::string("asia"), true));
}

TEST_F(TouchMapTest, AGlideNearTheEdgeStopsAtTheBoundsAndADetachedMapIgnoresTouches) {
  // Centring on the map's corner would need (400 + 1000, 300 + 500) = (1400, 800), which the
  // bounds cut to (1000, 550). With a duration of 0, a single frame completes the glide.
  map->centerZoomOn({"namerica", 0, 0}, 1, 0);
  driver.frame();
  EXPECT_DOUBLE_EQ(map->x(), 1000);
  EXPECT_DOUBLE_EQ(map->y(), 550);
  map->setTouch(false);
  driver.drag({400, 300}, {500, 300});
  EXPECT_DOUBLE_EQ(map->x(), 1000);
}

} // namespace

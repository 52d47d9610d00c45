/*
 * Builds small movie libraries from JSON in memory and checks how a Movie keeps time, loops, stops
 * and announces what it passes. Time moves only when a test calls advanceTime, so a frame number
 * follows from the seconds given at 30 frames a second. Three channels are watched: frame() and
 * state() for the result, labelPassed for the frames gone through, and the MOVIE_STOPED event for
 * reaching a stop frame. A listener has to be attached after any goTo whose own announcement
 * should stay out of the record. Later tests put movies inside movies and loop between two labels,
 * which works through listeners on labelPassed.
 */
#include "zembra/display/Movie.h"

#include "AnimSupport.h"
#include "WaitLoop.h"
#include "engine/display/Image.h"
#include "zembra/display/LibraryImpl.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace animtest;
using zembra::Movie;

namespace {

// One layer of a single keyframe of `n` frames, with labels placed on frames.
Json labelsAt(const std::string& id, int n, const std::vector<std::pair<int, std::string>>& labels) {
  // Splits the layer so that each label sits on a one-frame keyframe of its own, with unlabelled
  // keyframes filling the gaps. The labels must come in rising frame order without repeats. For n
  // = 10 with labels on 2 and 6 the keyframes cover 0-1, 2, 3-5, 6 and 7-9.
  Json kfs = Json::array();
  int start = 0;
  for (const auto& [frame, label] : labels) {
    if (frame > start)
      kfs.push_back(keyframe(start, frame - start, {{"ref", "img"}}));
    kfs.push_back(keyframe(frame, 1, {{"ref", "img"}, {"label", label}}));
    start = frame + 1;
  }
  // Fills the tail, so the movie has n frames even when the last label comes earlier; with no
  // labels at all this is the one keyframe.
  if (start < n)
    kfs.push_back(keyframe(start, n - start, {{"ref", "img"}}));
  return movie(id, Json::array({layer("a", kfs)}));
}

// Records the labels a movie announces, leaving out the first- and last-frame markers.
struct LabelLog {
  // The listener holds a pointer to this log, so the log must not be copied or moved while
  // connected, and no label may pass after it is destroyed.
  explicit LabelLog(Movie& movie) {
    movie.labelPassed.connect({this, 0}, [this](const std::string& label) {
      // rfind with position 0 can match only at the very start, so this is a prefix test.
      if (label.rfind("zembra.", 0) != 0)
        labels.push_back(label);
    });
  }
  std::vector<std::string> labels;
};

// Spells out labels in the form labelledMovie gives its frames, so {9, 0} stands for "f9", "f0".
std::vector<std::string> frameLabels(std::initializer_list<int> frames) {
  std::vector<std::string> out;
  for (int f : frames)
    out.push_back("f" + std::to_string(f));
  return out;
}

} // namespace

TEST(MoviePlayback, ANewMovieShowsFrameZeroThenPlaysAndLoops) {
  auto lib = libraryOf(Json::array({labelledMovie("ten", 10)}));
  auto m = lib->createMovie("ten");
  EXPECT_EQ(m->frame(), 0);
  EXPECT_EQ(m->numFrames(), 10);
  EXPECT_EQ(m->state(), Movie::PLAYING);
  // Half a frame first, so that the whole-frame steps after it land mid-frame and rounding cannot
  // tip the result. In all 12.5 frames pass, and frame 12 of a ten-frame movie is 2.
  m->advanceTime(0.5 / 30);
  for (int i = 0; i < 12; ++i)
    m->advanceTime(1.0 / 30);
  EXPECT_EQ(m->frame(), 2) << "twelve frames on from 0 in a movie of ten";
}

TEST(MoviePlayback, PassedLabelsInOrderAcrossTheWrap) {
  struct Case {
    const char* name;
    int from;
    double dt;
    int frame;
    std::vector<std::string> labels;
  };
  // At 30 frames a second 0.1 s is three frames, 2 to 5. 0.4 s is twelve: 2 + 12 = 14, which wraps
  // to 4, and f3 and f4 are announced twice because one advance passes them twice.
  const Case cases[] = {
      {"three frames on", 2, 0.1, 5, frameLabels({3, 4, 5})},
      {"longer than the movie", 2, 0.4, 4, frameLabels({3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4})},
  };
  auto lib = libraryOf(Json::array({labelledMovie("ten", 10)}));
  for (const auto& c : cases) {
    auto m = lib->createMovie("ten");
    m->goTo(c.from);
    // Connected after goTo, which would otherwise put the starting frame's label first in the log.
    LabelLog log(*m);
    m->advanceTime(c.dt);
    EXPECT_EQ(m->frame(), c.frame) << c.name;
    EXPECT_EQ(log.labels, c.labels) << c.name;
  }
}

TEST(MoviePlayback, GoToAnnouncesTheFrameEvenWhenItIsTheCurrentOne) {
  auto lib = libraryOf(Json::array({labelsAt("btn", 4, {{0, "default"}, {2, "tap"}})}));
  auto m = lib->createMovie("btn");
  LabelLog log(*m);
  m->goTo("tap").stop();
  m->advanceTime(1);
  EXPECT_EQ(m->frame(), 2);
  // The movie is already on "tap", yet the label is announced a second time. The jump also leaves
  // the stopped movie stopped.
  m->goTo("tap");
  EXPECT_EQ(log.labels, (std::vector<std::string>{"tap", "tap"}));
  EXPECT_EQ(m->state(), Movie::STOPPED);
}

TEST(MoviePlayback, PlayToAFrameBehindPlaysThroughTheWrap) {
  auto lib = libraryOf(Json::array({labelledMovie("ten", 10)}));
  auto m = lib->createMovie("ten");
  int stops = 0;
  m->addEventListener(Movie::MOVIE_STOPED, [&](engine::Event&) { ++stops; });
  // Frame 2 lies behind 6, so the movie runs six frames on through the wrap: 7, 8, 9, 0, 1, 2.
  // That takes 12 of the half-frame steps below, and the other eight show that it stays there with
  // a single stop event.
  m->goTo(6).playTo("f2");
  LabelLog log(*m);
  for (int i = 0; i < 20; ++i)
    m->advanceTime(1.0 / 60);
  EXPECT_EQ(m->frame(), 2);
  EXPECT_EQ(m->state(), Movie::STOPPED);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(log.labels, frameLabels({7, 8, 9, 0, 1, 2}));

  m->play();
  EXPECT_EQ(m->state(), Movie::STOPPED) << "play on the stop frame stays stopped";
  // The stop frame set by playTo outlives the stop. From 5 it is seven frames to 2 again, 14 of
  // the 40 half-frame steps.
  m->goTo(5).play();
  for (int i = 0; i < 40; ++i)
    m->advanceTime(1.0 / 60);
  EXPECT_EQ(m->frame(), 2) << "plays until the same stop frame again";
  EXPECT_EQ(stops, 2);
}

TEST(MoviePlayback, StopEventComesBeforeTheStopFrameIsDrawn) {
  auto lib = libraryOf(Json::array({labelledMovie("ten", 10)}));
  auto parent = std::make_shared<engine::Sprite>();
  auto m = lib->createMovie("ten");
  parent->addChild(m);
  LabelLog log(*m);
  // No real frame is -1, so this value surviving would mean that the event never reached the
  // parent.
  int frameAtStop = -1;
  std::size_t labelsAtStop = 0;
  parent->addEventListener(Movie::MOVIE_STOPED, [&](engine::Event&) {
    frameAtStop = m->frame();
    labelsAtStop = log.labels.size();
    // Restarting from inside the event is the case under test: the advance that is still running
    // must neither undo the new state nor skip drawing frame 3.
    m->playTo("f8");
  });
  m->playTo("f3");
  // 0.11 s is 3.3 frames, so this one advance goes past the start of the stop frame.
  m->advanceTime(0.11);
  EXPECT_EQ(frameAtStop, 0) << "heard on the parent, while frame 0 still shows";
  EXPECT_EQ(labelsAtStop, 0u) << "before this advance's labels";
  EXPECT_EQ(m->frame(), 3) << "the stop frame is still drawn in this advance";
  EXPECT_EQ(m->state(), Movie::PLAYING) << "the listener set it playing again";
  m->advanceTime(0.1);
  EXPECT_EQ(m->frame(), 6) << "play goes on from the time reached, not from the stop frame's time";
}

TEST(MoviePlayback, ALabelListenerThatJumpsEndsTheAnnouncements) {
  auto lib = libraryOf(Json::array({labelledMovie("ten", 10)}));
  auto m = lib->createMovie("ten");
  // The log is connected before the jumping listener, and the expected order relies on it: f3 has
  // to be recorded before the jump announces f7.
  LabelLog log(*m);
  m->labelPassed.connect({nullptr, 1}, [&](const std::string& label) {
    if (label == "f3")
      m->goTo(7);
  });
  // 0.2 s would reach frame 6. The jump made at f3 drops f4 to f6, and f7 comes from goTo itself.
  m->advanceTime(0.2);
  EXPECT_EQ(log.labels, frameLabels({1, 2, 3, 7}));
  EXPECT_EQ(m->frame(), 7);
}

TEST(MoviePlayback, ErrorsOfPositionsAndTime) {
  auto lib = libraryOf(Json::array({labelledMovie("ten", 10)}));
  auto m = lib->createMovie("ten");
  // Moves off frame 0 so that a failed call which resets the movie would show.
  m->goTo(4);
  struct Case {
    const char* name;
    std::function<void()> call;
    std::string message;
  };
  const Case cases[] = {
      {"frame past the end", [&] { m->goTo(10); }, "Invalid frame [frame=10 validRange=0-9]"},
      {"negative frame", [&] { m->goTo(-1); }, "Invalid frame [frame=-1 validRange=0-9]"},
      {"unknown label", [&] { m->goTo("nope"); }, "No such label 'nope'"},
      {"unknown stop label", [&] { m->playTo("nope"); }, "No such label 'nope'"},
      {"negative time", [&] { m->advanceTime(-0.5); }, "Invalid time [dt=-0.5]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(errorOf(c.call), c.message) << c.name;
    EXPECT_EQ(m->frame(), 4) << c.name << " changes nothing";
    // An unknown stop label must be rejected before the stop frame is stored.
    EXPECT_EQ(m->stopFrame(), Movie::NO_FRAME) << c.name;
  }
}

TEST(MoviePlayback, EaseShapesTheTween) {
  struct Case {
    const char* name;
    Json extra;
    double x;
  };
  // Frame 1 is halfway through a two-frame tween from x = 0 to 100. Full ease in squares the half,
  // giving 25; ease out mirrors it to 75; an ease of 0.5 lies midway between 25 and the linear 50,
  // at 37.5.
  const Case cases[] = {
      {"linear", Json::object(), 50},
      {"ease in", {{"ease", 1}}, 25},
      {"ease out", {{"ease", -1}}, 75},
      {"half ease", {{"ease", 0.5}}, 37.5},
      {"not tweened holds", {{"tweened", false}}, 0},
  };
  for (const auto& c : cases) {
    Json first = keyframe(0, 2, {{"ref", "img"}, {"loc", {0, 0}}, {"alpha", 1}});
    for (auto& [key, value] : c.extra.items())
      first[key] = value;
    auto lib = libraryOf(Json::array({movie(
        "tw", Json::array({layer(
                  "a", Json::array({first, keyframe(2, 1, {{"ref", "img"}, {"loc", {100, 10}}, {"alpha", 0}})}))}))}));
    auto m = lib->createMovie("tw");
    m->goTo(1);
    const auto* shown = m->getChildByName("a");
    EXPECT_DOUBLE_EQ(shown->x(), c.x) << c.name;
    EXPECT_DOUBLE_EQ(shown->y(), c.x / 10) << c.name;
    // Whatever the easing, the next keyframe's own position is met exactly, even when the first
    // one is not tweened.
    m->goTo(2);
    EXPECT_EQ(shown->x(), 100) << c.name;
  }
}

TEST(MoviePlayback, AShortLayerHidesFromItsEndAndReturnsAfterTheWrap) {
  auto lib = libraryOf(Json::array(
      {movie("m", Json::array({layer("long", Json::array({keyframe(0, 6, {{"ref", "img"}})})),
                               layer("short", Json::array({keyframe(0, 2, {{"ref", "img"}}),
                                                           keyframe(2, 2, {{"ref", "img"}, {"loc", {5, 0}}})}))}))}));
  auto m = lib->createMovie("m");
  auto* shortShown = m->getChildByName("short");
  ASSERT_NE(shortShown, nullptr);
  // The long layer makes the movie six frames, while the short one ends after frame 3.
  m->goTo(4);
  EXPECT_FALSE(shortShown->visible());
  m->goTo(0);
  EXPECT_TRUE(shortShown->visible());
  // Position 0 belongs to the first keyframe; 5 would be left over from the second.
  EXPECT_EQ(shortShown->x(), 0);
}

TEST(MoviePlayback, NestedMoviesRestartWhenTheirLayerSwitchesToThem) {
  // "kid" shows one inner movie for frames 0-3 (two keyframes sharing it), the image for 4-5, a second inner 6-7.
  auto lib = libraryOf(Json::array(
      {labelledMovie("inner", 10),
       movie("outer",
             Json::array({layer(
                 "kid", Json::array({keyframe(0, 2, {{"ref", "inner"}}), keyframe(2, 2, {{"ref", "inner"}}),
                                     keyframe(4, 2, {{"ref", "img"}}), keyframe(6, 2, {{"ref", "inner"}})}))}))}));
  auto outer = lib->createMovie("outer");
  auto first = std::dynamic_pointer_cast<Movie>(outer->childByName("kid"));
  ASSERT_NE(first, nullptr);
  // Half a frame ahead, so the later steps land mid-frame in both the outer and the inner movie.
  outer->advanceTime(0.5 / 30);
  const auto step = [&] { outer->advanceTime(1.0 / 30); };
  for (int i = 0; i < 3; ++i)
    step();
  EXPECT_EQ(outer->frame(), 3);
  EXPECT_EQ(first->frame(), 3) << "a display shared by consecutive keyframes is not restarted";
  for (int i = 0; i < 3; ++i)
    step();
  // Looked up again because the name "kid" moves to whichever display the layer shows now. The
  // outer movie is at frame 6, where the second inner movie begins.
  auto second = std::dynamic_pointer_cast<Movie>(outer->childByName("kid"));
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->frame(), 0) << "its first advance is skipped";
  step();
  EXPECT_EQ(second->frame(), 1);
  step();
  EXPECT_EQ(outer->frame(), 0);
  EXPECT_EQ(outer->childByName("kid"), first);
  EXPECT_EQ(first->frame(), 0) << "restarted when shown again";
  EXPECT_EQ(first->name(), "kid");
  EXPECT_EQ(second->name(), "") << "only the current display carries the layer's name";
}

TEST(MoviePlayback, StopFreezesChildrenButPlayChildrenOnlyDoesNot) {
  struct Case {
    const char* name;
    std::function<void(Movie&)> control;
    int innerFrame;
  };
  // The two advances below add up to 0.1 s, which is three frames for an inner movie that runs and
  // none for a frozen one.
  const Case cases[] = {
      {"stop", [](Movie& m) { m.stop(); }, 0},
      {"playChildrenOnly", [](Movie& m) { m.playChildrenOnly(); }, 3},
  };
  auto lib = libraryOf(
      Json::array({labelledMovie("inner", 10),
                   movie("outer", Json::array({layer("kid", Json::array({keyframe(0, 2, {{"ref", "inner"}}),
                                                                         keyframe(2, 2, {{"ref", "img"}})}))}))}));
  for (const auto& c : cases) {
    auto outer = lib->createMovie("outer");
    auto inner = std::dynamic_pointer_cast<Movie>(outer->childByName("kid"));
    c.control(*outer);
    outer->advanceTime(0.05);
    outer->advanceTime(0.05);
    EXPECT_EQ(outer->frame(), 0) << c.name;
    EXPECT_EQ(inner->frame(), c.innerFrame) << c.name;
  }
}

TEST(MoviePlayback, LoopBetweenFramesNeverShowsTheEndFrame) {
  auto lib = libraryOf(Json::array({labelsAt("idle", 10, {{2, "stay"}, {6, "stay_stop"}})}));
  auto m = lib->createMovie("idle");
  int stops = 0;
  m->addEventListener(Movie::MOVIE_STOPED, [&](engine::Event&) { ++stops; });
  m->loopBetweenFrames("stay", "stay_stop");
  EXPECT_EQ(m->frame(), 2);
  int laps = 0;
  int previous = m->frame();
  // 180 half-frame steps are 90 frames. A lap covers the four frames 2 to 5, so about 22 laps fit,
  // and the check below asks for 20.
  for (int i = 0; i < 180; ++i) {
    m->advanceTime(1.0 / 60);
    ASSERT_NE(m->frame(), 6) << "after advance " << i;
    ASSERT_GE(m->frame(), 2);
    ASSERT_LE(m->frame(), 5);
    // Within a lap the frame never falls, so a lower number marks the jump back to 2.
    if (m->frame() < previous)
      ++laps;
    previous = m->frame();
  }
  EXPECT_GE(laps, 20);
  EXPECT_EQ(stops, laps) << "every lap dispatches the stop event";
  EXPECT_EQ(m->state(), Movie::PLAYING);
}

TEST(MoviePlayback, ALoopStartedTwiceLeavesOneStepAfterALap) {
  auto lib = libraryOf(Json::array({labelsAt("idle", 10, {{2, "stay"}, {6, "stay_stop"}})}));
  auto m = lib->createMovie("idle");
  m->loopBetweenFrames("stay", "stay_stop");
  m->loopBetweenFrames("stay", "stay_stop");
  // Each call adds its own listener to labelPassed. The first lap must bring them down to one, or
  // repeated starts would pile up.
  EXPECT_EQ(m->labelPassed.size(), 2u);
  int stops = 0;
  m->addEventListener(Movie::MOVIE_STOPED, [&](engine::Event&) { ++stops; });
  ASSERT_TRUE(stepUntil([&] { return stops > 0; }, [&] { m->advanceTime(1.0 / 60); }, "the loop's stop"));
  EXPECT_EQ(m->frame(), 2);
  EXPECT_EQ(m->labelPassed.size(), 1u);
}

TEST(MoviePlayback, ALoopWithOneLabelForBothEndsStopsThere) {
  auto lib = libraryOf(Json::array({labelsAt("idle", 10, {{2, "stay"}, {6, "stay_stop"}})}));
  auto m = lib->createMovie("idle");
  int stops = 0;
  m->addEventListener(Movie::MOVIE_STOPED, [&](engine::Event&) { ++stops; });
  m->loopBetweenFrames("stay", "stay");
  // 15 frames, more than one full turn of the ten-frame movie, so a loop that went on would show
  // up as further stops.
  for (int i = 0; i < 30; ++i)
    m->advanceTime(1.0 / 60);
  EXPECT_EQ(m->frame(), 2);
  EXPECT_EQ(m->state(), Movie::STOPPED);
  EXPECT_EQ(stops, 1);
}

TEST(MoviePlayback, PlayThenLoopGoesStraightIntoTheLoop) {
  auto lib = libraryOf(
      Json::array({labelsAt("fighter", 12, {{0, "stay"}, {4, "stay_stop"}, {6, "attack"}, {10, "attack_stop"}})}));
  auto m = lib->createMovie("fighter");
  std::vector<int> framesAtStops;
  int stops = 0;
  m->addEventListener(Movie::MOVIE_STOPED, [&](engine::Event&) { ++stops; });
  m->playThenLoop("attack", "attack_stop", "stay", "stay_stop");
  EXPECT_EQ(m->frame(), 6);
  bool sawAttack = false;
  // 60 frames: four of attack, 6 to 9, then laps of 0 to 3, which gives far more than the five
  // stops required below.
  for (int i = 0; i < 120; ++i) {
    const int before = stops;
    m->advanceTime(1.0 / 60);
    // Takes the frame after the whole advance, not the one seen inside the event, since what
    // matters is what gets drawn.
    if (stops > before)
      framesAtStops.push_back(m->frame());
    ASSERT_NE(m->frame(), 10);
    ASSERT_NE(m->frame(), 4);
    sawAttack = sawAttack || (m->frame() > 6 && m->frame() < 10);
  }
  EXPECT_TRUE(sawAttack);
  ASSERT_GE(framesAtStops.size(), 5u);
  for (int f : framesAtStops)
    EXPECT_EQ(f, 0) << "the loop's first frame replaces the stretch's or lap's last one in the same advance";
  // Ending the loop has to remove its listener as well as stop the movie; a listener left behind
  // could start another lap.
  m->stopLoopingBetweenFrames();
  EXPECT_EQ(m->labelPassed.size(), 0u);
  EXPECT_EQ(m->state(), Movie::STOPPED);
}

TEST(MoviePlayback, FlipbookShowsOnlyItsFirstLayer) {
  Json flip =
      layer("pages", Json::array({keyframe(0, 1, {{"ref", "img"}}), keyframe(1, 1), keyframe(2, 1, {{"ref", "img"}})}));
  // The presence of the key makes a layer a flipbook, whatever its value, so false still counts.
  flip["flipbook"] = false;
  auto lib = libraryOf(Json::array(
      {movie("book", Json::array({flip, layer("other", Json::array({keyframe(0, 9, {{"ref", "img"}})}))}))}));
  auto m = lib->createMovie("book");
  // The length comes from the flipbook's three keyframes and not from the nine frames of the layer
  // left out.
  EXPECT_EQ(m->numFrames(), 3);
  EXPECT_EQ(m->getChildByName("other"), nullptr);
  // One child for each keyframe, the empty one included, so child i matches frame i.
  EXPECT_EQ(m->numChildren(), 3);
}

TEST(MoviePlayback, BoundsCountLayersThatShowSomething) {
  auto lib = libraryOf(Json::array({movie(
      "m", Json::array({layer("pic", Json::array({keyframe(0, 2, {{"ref", "img"}, {"loc", {5, 7}}}), keyframe(2, 2)})),
                        layer("none", Json::array({keyframe(0, 4)}))}))}));
  auto m = lib->createMovie("m");
  m->setPosition(100, 50);
  // 100 + 5 and 50 + 7. The layer without a picture must add nothing; counted as a point at the
  // origin it would pull the left edge back to 100.
  const auto inParent = m->getBounds(nullptr);
  EXPECT_EQ(inParent.x, 105);
  EXPECT_EQ(inParent.y, 57);
  EXPECT_EQ(inParent.width, 10);
  m->goTo(2);
  const auto empty = m->getBounds(nullptr);
  EXPECT_EQ(empty.x, 100) << "an empty movie is a point at its origin";
  EXPECT_EQ(empty.width, 0);
}

// The desktop's input path end to end: events put on SDL's queue as the window system would, taken by the window
// and the platform of a real frame loop (SDL's dummy video driver), and heard on the stage and the platform.
#include "Fixtures.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/core/MainLoop.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/TouchEvent.h"
#include "engine/display/WheelEvent.h"
#include "engine/platform/Engine.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/platform/SdlWindow.h"
#include "engine/testing/SdlEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::synthetic;

namespace {

// One touch as the button's listener saw it, with its position in stage units rather than window
// pixels.
struct Heard {
  TouchPhase phase;
  Point at;
};

// A stage of 800 x 600 in a window of half its size, so that every window pixel is two stage units, with one
// button at (100, 100) to (200, 150).
struct SdlInput : ::testing::Test {
  // Members are built in this order, and the later ones lean on the earlier: the platform needs
  // the loop and the folder's path, and the engine is given the loop, platform and audio.
  fixtures::TempDir dir;
  MainLoop loop;
  SdlPlatform platform{loop, "Korvaxa", "Korvaxa2", dir.path()};
  RecordingBackend audio;
  SdlWindow window{"input", 400, 300};
  std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
  std::shared_ptr<Quad> button = std::make_shared<Quad>(100, 50, 0x00FF00);
  std::unique_ptr<Engine> engine;
  std::vector<Heard> touches;
  std::vector<double> wheels;
  std::vector<Point> wheelPoints;
  int backs = 0;
  std::vector<std::string> texts;

  void SetUp() override {
    // The queue belongs to the whole process and the window is already open here, so events from
    // earlier tests or from opening the window are dropped before they can be counted.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    button->setPosition(100, 100);
    root->addChild(button);
    button->addEventListener(Event::TOUCH, [this](Event& e) {
      for (const Touch& t : static_cast<TouchEvent&>(e).getTouches(*button))
        touches.push_back({t.phase, {t.globalX, t.globalY}});
    });
    button->addEventListener(Event::WHEEL, [this](Event& e) {
      auto& wheel = static_cast<WheelEvent&>(e);
      wheels.push_back(wheel.steps());
      wheelPoints.push_back({wheel.globalX(), wheel.globalY()});
    });
    platform.backKey.connect([this] { ++backs; });
    platform.textInput.connect([this](const std::string& t) { texts.push_back(t); });
    // The factory hands out the root the fixture built, so the listeners added above sit on the
    // very objects the engine shows.
    engine = std::make_unique<Engine>(Services{loop, platform, audio}, 800, 600, [this] { return root; });
    engine->start();
    step();
  }

  // The vectors the listeners write to are declared after the engine and would be destroyed before
  // it. Dropping the engine here means it ends while they still exist.
  void TearDown() override { engine.reset(); }

  // One frame of the desktop game's loop.
  void step() {
    // The window goes first and takes pointer and window events. Keys and text stay queued until
    // the engine's frame lets the platform poll for them.
    window.poll(*engine);
    engine->frame(1.0 / 60);
  }
};

} // namespace

TEST_F(SdlInput, AMouseClickReachesTheStageAsHoverPressAndReleaseInStageUnits) {
  pushMouseMotion(60, 55);
  pushMouseButton(SDL_MOUSEBUTTONDOWN, 60, 55);
  // Pixel (300, 250) is stage point (600, 500), well outside the button. The move and the release
  // are still expected there, because a touch stays with the object it began on.
  pushMouseMotion(300, 250);
  pushMouseButton(SDL_MOUSEBUTTONUP, 300, 250);
  step();
  ASSERT_EQ(touches.size(), 4u);
  const Heard expected[] = {{TouchPhase::Hover, {120, 110}},
                            {TouchPhase::Began, {120, 110}},
                            {TouchPhase::Moved, {600, 500}},
                            {TouchPhase::Ended, {600, 500}}};
  for (std::size_t i = 0; i < touches.size(); ++i) {
    EXPECT_EQ(touches[i].phase, expected[i].phase) << i;
    EXPECT_DOUBLE_EQ(touches[i].at.x, expected[i].at.x) << i;
    EXPECT_DOUBLE_EQ(touches[i].at.y, expected[i].at.y) << i;
  }
}

// No motion is pushed, so not even a hover is due and the list must stay empty.
TEST_F(SdlInput, OnlyTheLeftButtonPresses) {
  pushMouseButton(SDL_MOUSEBUTTONDOWN, 60, 55, SDL_BUTTON_RIGHT);
  pushMouseButton(SDL_MOUSEBUTTONUP, 60, 55, SDL_BUTTON_RIGHT);
  step();
  EXPECT_TRUE(touches.empty());
}

TEST_F(SdlInput, TheWheelReachesTheObjectUnderThePointer) {
  struct Case {
    const char* what;
    float preciseY;
    Uint32 direction;
    double steps;
  };
  // A flipped direction reverses the sign, so 1 becomes -1, and fractions pass without rounding to
  // whole notches.
  const Case cases[] = {{"a notch away from the user", 1, SDL_MOUSEWHEEL_NORMAL, 1},
                        {"a notch towards the user", -1, SDL_MOUSEWHEEL_NORMAL, -1},
                        {"a reversed wheel", 1, SDL_MOUSEWHEEL_FLIPPED, -1},
                        {"a touchpad's fraction", 0.25f, SDL_MOUSEWHEEL_NORMAL, 0.25}};
  for (const Case& c : cases) {
    wheels.clear();
    wheelPoints.clear();
    // Pixel (75, 60) doubles to (150, 120), inside the button.
    pushMouseWheel(75, 60, c.preciseY, c.direction);
    step();
    ASSERT_EQ(wheels.size(), 1u) << c.what;
    EXPECT_DOUBLE_EQ(wheels[0], c.steps) << c.what;
    EXPECT_DOUBLE_EQ(wheelPoints[0].x, 150) << c.what;
    EXPECT_DOUBLE_EQ(wheelPoints[0].y, 120) << c.what;
  }
  // Pixel (10, 10) is stage point (20, 20), off the button. The list is not cleared first, so the
  // one entry counted is the last case's.
  pushMouseWheel(10, 10, 1);
  step();
  EXPECT_EQ(wheels.size(), 1u) << "a wheel turned elsewhere is not the button's";
}

TEST_F(SdlInput, KeysAndTextReachThePlatformThroughTheFrameLoop) {
  platform.beginTextInput();
  // Pointer, key and text events are interleaved so that the window must pick its own out of the
  // middle of the queue without losing or taking the others. The pointer stays in place, which
  // leaves three touches: hover, press and release.
  pushMouseMotion(60, 55);
  pushKeyDown(SDLK_ESCAPE);
  pushTextInput("\xC3\xA9t\xC3\xA9");
  pushMouseButton(SDL_MOUSEBUTTONDOWN, 60, 55);
  pushKeyDown(SDLK_AC_BACK);
  pushMouseButton(SDL_MOUSEBUTTONUP, 60, 55);
  step();
  platform.endTextInput();
  EXPECT_EQ(backs, 2);
  EXPECT_EQ(texts, std::vector<std::string>{"\xC3\xA9t\xC3\xA9"});
  EXPECT_EQ(touches.size(), 3u) << "the pointer's events around the keys still reach the stage";
}

TEST_F(SdlInput, TheWindowTakesOnlyItsOwnEvents) {
  pushKeyDown(SDLK_ESCAPE);
  pushTextInput("a");
  pushMouseMotion(60, 55);
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  ASSERT_EQ(SDL_PushEvent(&resized), 1);
  // Only the window polls here, with no engine frame after it, so what remains in the queue is
  // what the window left for the platform.
  window.poll(*engine);
  EXPECT_EQ(queuedEvents(SDL_WINDOWEVENT, SDL_WINDOWEVENT), 0);
  // SDL numbers its event types in order, so this range covers motion, button down, button up and
  // wheel.
  EXPECT_EQ(queuedEvents(SDL_MOUSEMOTION, SDL_MOUSEWHEEL), 0);
  EXPECT_EQ(queuedEvents(SDL_KEYDOWN, SDL_KEYDOWN), 1);
  EXPECT_EQ(queuedEvents(SDL_TEXTINPUT, SDL_TEXTINPUT), 1);
  platform.poll();
  EXPECT_EQ(queuedEvents(SDL_KEYDOWN, SDL_TEXTINPUT), 0);
}

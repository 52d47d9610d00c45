/*
 * Checks that the engine skips drawing when nothing shown has changed, and how long it says it may
 * stay idle. The screen advances the driver by a frame and then renders to its own target, and the
 * result tells whether anything was drawn. The tests let the screen go quiet, make one change and
 * expect the next render to show it, or ask for the seconds until the next thing due, which is
 * infinite when nothing is waiting.
 */
#include "engine/anim/Juggler.h"
#include "engine/core/Random.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Texture.h"
#include "engine/display/TouchEvent.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/testing/Driver.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using namespace engine;

namespace {

constexpr double kNothingDue = std::numeric_limits<double>::infinity();

// A dark screen with a button, a transparent badge and an idle emitter, each of which can change what shows; drawn
// the way a window draws it, only when something shown changed.
struct QuietScreen {
  Driver driver;
  Random random{3};
  std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
  std::shared_ptr<Quad> button = std::make_shared<Quad>(100, 40, 0x004000);
  std::shared_ptr<Quad> badge = std::make_shared<Quad>(60, 60, 0xFFFF00);
  std::shared_ptr<ParticleSystem> sparks;
  std::unique_ptr<Engine> engine;
  SoftwareTarget target{800, 600};

  QuietScreen() {
    button->setName("button");
    button->setPosition(100, 100);
    root->addChild(button);
    badge->setPosition(400, 300);
    badge->setAlpha(0);
    root->addChild(badge);
    ParticleConfig burst;
    burst.maxParticles = 20;
    burst.lifespan = 0.5;
    // Equal sizes and an opaque finish colour keep the particles large and visible to the end of
    // their life, so that the point sampled at the emitter's source shows the burst.
    burst.startSize = burst.finishSize = 40;
    burst.sourceX = 600;
    burst.sourceY = 100;
    burst.finishColor = {1, 1, 1, 1};
    sparks = std::make_shared<ParticleSystem>(burst, Texture::fromPixels(1, 1, {255, 255, 255, 255}), random);
    root->addChild(sparks);
    engine = std::make_unique<Engine>(driver.services(), 800, 600, [this] { return root; });
    engine->start();
    driver.frame();
    driver.loop().juggler().add(sparks);
  }

  bool drawn() { return engine->render(target.renderer()); }
  bool frameDrawn() {
    driver.frame();
    return drawn();
  }
};

} // namespace

TEST(QuietFrame, AFrameThatChangesNothingShownIsNotDrawnAgain) {
  QuietScreen screen;
  EXPECT_TRUE(screen.frameDrawn());
  for (int i = 0; i < 30; ++i)
    ASSERT_FALSE(screen.frameDrawn()) << "quiet frame " << i;
  EXPECT_EQ(screen.engine->quietFor(), kNothingDue);
  // Another target has drawn nothing yet.
  SoftwareTarget other(800, 600);
  // What has been drawn is remembered for each renderer, so a quiet tree still has to be drawn for
  // a new one, and again after invalidate(), with no frame run in between.
  EXPECT_TRUE(screen.engine->render(other.renderer()));
  screen.target.renderer().invalidate();
  EXPECT_TRUE(screen.drawn());
}

TEST(QuietFrame, AChangeAfterAQuietSpellIsDrawnOnTheNextFrame) {
  struct Case {
    const char* name;
    // Makes the change, with as many frames as it takes (a tap's press and release are frames apart).
    std::function<void(QuietScreen&)> change;
    // A point of the screen that shows the change.
    int x, y;
  };
  // The points lie at the middle of the badge (400 + 60 / 2, 300 + 60 / 2), the middle of the
  // button (100 + 100 / 2, 100 + 40 / 2) and the emitter's source.
  const Case cases[] = {
      {"a tween starting", [](QuietScreen& s) { s.driver.loop().juggler().tween(s.badge, 0.5, {.alpha = 1.0}); }, 430,
       330},
      {"a tap",
       [](QuietScreen& s) {
         s.button->addEventListener(Event::TOUCH, [&s](Event& e) {
           if (static_cast<TouchEvent&>(e).touches().front().phase == TouchPhase::Ended)
             s.button->setColor(0xFF0000);
         });
         s.driver.tap("button");
       },
       150, 120},
      {"a particle burst", [](QuietScreen& s) { s.sparks->start(0.2); }, 600, 100},
      {"a delayed call coming due",
       [](QuietScreen& s) {
         s.driver.loop().juggler().delayCall([&s] { s.badge->setAlpha(1); }, 0.5);
         // Stops one frame short of the due time, so the call fires in the frame that the test
         // runs after the change; until then nothing may be drawn. A failed ASSERT here leaves
         // just this lambda, not the test.
         s.driver.advance(0.5 - Driver::kFrame);
         ASSERT_FALSE(s.drawn());
       },
       430, 330},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuietScreen screen;
    ASSERT_TRUE(screen.frameDrawn());
    for (int i = 0; i < 20; ++i)
      ASSERT_FALSE(screen.frameDrawn());
    const std::uint32_t before = screen.target.pixel(c.x, c.y);
    c.change(screen);
    EXPECT_TRUE(screen.frameDrawn());
    EXPECT_NE(screen.target.pixel(c.x, c.y), before);
  }
}

TEST(QuietFrame, AQuietApplicationMaySleepUntilTheNextThingDue) {
  QuietScreen screen;
  Juggler& clock = screen.driver.loop().juggler();
  EXPECT_EQ(screen.engine->quietFor(), kNothingDue);
  clock.delayCall([] {}, 0.75);
  EXPECT_DOUBLE_EQ(screen.engine->quietFor(), 0.75);
  Timer timer(250);
  timer.start();
  // The nearest deadline wins: the 250 ms timer before the call at 0.75 s. After the frame of 0.1
  // s below, 0.25 - 0.1 = 0.15 s are left.
  EXPECT_DOUBLE_EQ(screen.engine->quietFor(), 0.25);
  screen.driver.frame(0.1);
  EXPECT_DOUBLE_EQ(screen.engine->quietFor(), 0.15);
  // Anything that moves wants every frame: a tween, an emitter with particles, a nested clock's tween.
  auto nested = std::make_shared<Juggler>();
  clock.add(nested);
  const std::uint32_t tween = nested->tween(screen.badge, 1, {.x = 10.0});
  EXPECT_EQ(screen.engine->quietFor(), 0);
  nested->removeByID(tween);
  EXPECT_DOUBLE_EQ(screen.engine->quietFor(), 0.15);
  screen.sparks->start(0.1);
  EXPECT_EQ(screen.engine->quietFor(), 0);
  screen.driver.advance(1);
  EXPECT_EQ(screen.sparks->numParticles(), 0);
  // With the burst over and no particles left the engine may sleep again; the task posted next
  // ends that at once.
  EXPECT_GT(screen.engine->quietFor(), 0);
  screen.driver.loop().post([] {});
  EXPECT_EQ(screen.engine->quietFor(), 0);
}

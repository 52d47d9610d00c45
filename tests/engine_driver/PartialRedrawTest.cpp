#include "engine/anim/Juggler.h"
#include "engine/core/Random.h"
#include "engine/display/Fonts.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "engine/display/Texture.h"
#include "engine/display/TouchEvent.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/testing/Driver.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr int kWidth = 400, kHeight = 300;

// A checked picture: opaque, or with a soft edge of partly transparent pixels.
std::shared_ptr<Texture> stripes(std::uint32_t color, bool softEdge, int width = 32, int height = 32) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      const bool lit = (x / 4 + y / 4) % 2 == 0;
      p[0] = lit ? color >> 16 & 0xFF : 40;
      p[1] = lit ? color >> 8 & 0xFF : 40;
      p[2] = lit ? color & 0xFF : 40;
      p[3] = softEdge && (x < 3 || y < 3 || x >= width - 3 || y >= height - 3) ? 90 : 255;
    }
  return Texture::fromPixels(width, height, std::move(rgba));
}

// A screen with a bit of everything that changes pixels: an opaque backdrop, a group of a turned picture and a
// label, a moving picture, a badge, a button, a filtered quad and an emitter, drawn the way a window draws it (only
// the damaged places) beside a whole frame drawn every time.
struct Screen {
  Driver driver;
  Random random{5};
  std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
  std::shared_ptr<Image> backdrop = std::make_shared<Image>(stripes(0x305080, false, kWidth, kHeight));
  std::shared_ptr<Sprite> group = std::make_shared<Sprite>();
  std::shared_ptr<Image> turned = std::make_shared<Image>(stripes(0xC0A040, true));
  std::shared_ptr<TextField> label;
  std::shared_ptr<Image> mover = std::make_shared<Image>(stripes(0x40C060, true));
  std::shared_ptr<Quad> badge = std::make_shared<Quad>(50, 30, 0xFF00FF);
  std::shared_ptr<Quad> button = std::make_shared<Quad>(80, 30, 0x004000);
  std::shared_ptr<Quad> glowing = std::make_shared<Quad>(30, 30, 0x2060FF);
  std::shared_ptr<ParticleSystem> sparks;
  std::unique_ptr<Engine> engine;
  SoftwareTarget window{kWidth, kHeight};
  SoftwareTarget whole{kWidth, kHeight};

  Screen() {
    Fonts::registerFamily("ArimoBold", "/usr/share/fonts/truetype/croscore/Arimo-Bold.ttf");
    root->addChild(backdrop);
    group->setPosition(60.5, 50.25);
    turned->setScale(2.5);
    turned->setRotation(0.3);
    group->addChild(turned);
    label =
        std::make_shared<TextField>(120, 30, "Ready", TextFormat{.font = "ArimoBold", .size = 18, .color = 0xFFFFFF});
    label->setPosition(0, 90);
    group->addChild(label);
    root->addChild(group);
    mover->setPosition(20, 200);
    mover->setScale(1.5);
    root->addChild(mover);
    badge->setPosition(300, 40);
    root->addChild(badge);
    button->setName("button");
    button->setPosition(290, 240);
    root->addChild(button);
    glowing->setPosition(200, 60);
    glowing->setFilters({GlowFilter{0xFFFF00, 1, 4, 1}});
    root->addChild(glowing);
    ParticleConfig burst;
    burst.maxParticles = 30;
    burst.lifespan = 0.4;
    burst.startSize = 12;
    burst.finishSize = 4;
    burst.speed = 120;
    burst.angleVariance = 180;
    burst.sourceX = 200;
    burst.sourceY = 150;
    burst.startColor = {1, 0.8, 0.2, 1};
    burst.finishColor = {1, 0.2, 0.1, 0};
    sparks = std::make_shared<ParticleSystem>(burst, Texture::fromPixels(1, 1, {255, 255, 255, 255}), random);
    root->addChild(sparks);
    engine = std::make_unique<Engine>(driver.services(), kWidth, kHeight, [this] { return root; });
    engine->start();
    driver.loop().juggler().add(sparks);
    window.renderer().partialRedraws = true;
  }

  // One frame: the window draws what changed, the whole frame is drawn again; both must show the same. Returns the
  // pixels the window drew again.
  long long frame() {
    driver.frame();
    const bool drawn = engine->render(window.renderer());
    whole.renderer().invalidate();
    whole.render(engine->stage());
    return drawn ? window.renderer().stats().redrawnPixels : 0;
  }

  std::vector<std::uint32_t> pixels(SoftwareTarget& target) {
    std::vector<std::uint32_t> out;
    out.reserve(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        out.push_back(target.pixel(x, y));
    return out;
  }
};

} // namespace

TEST(PartialRedraw, EveryFrameShowsExactlyWhatAWholeFrameShows) {
  struct Case {
    const char* name;
    std::function<void(Screen&)> change;
    // Frames drawn after the change, each compared.
    int frames;
    // Whether those frames may be drawn whole (they change most of the screen).
    bool mostOfTheScreen;
  };
  const Case cases[] = {
      {"nothing changed", [](Screen&) {}, 3, false},
      {"a first change, drawn whole into the kept frame", [](Screen& s) { s.badge->setColor(0x00FFFF); }, 2, true},
      {"a tween moving a picture",
       [](Screen& s) { s.driver.loop().juggler().tween(s.mover, 0.3, {.x = 270.3, .y = 225.7}); }, 20, false},
      {"a removal", [](Screen& s) { s.badge->removeFromParent(); }, 2, false},
      {"a text change", [](Screen& s) { s.label->setText("Fight!"); }, 2, false},
      {"a particle burst", [](Screen& s) { s.sparks->start(0.2); }, 40, false},
      {"a parent moved", [](Screen& s) { s.group->setPosition(90.75, 40.5); }, 2, false},
      {"a parent faded", [](Screen& s) { s.group->setAlpha(0.6); }, 2, false},
      {"visibility off", [](Screen& s) { s.turned->setVisible(false); }, 2, false},
      {"visibility on", [](Screen& s) { s.turned->setVisible(true); }, 2, false},
      {"an object added under others", [](Screen& s) { s.root->addChildAt(s.badge, 1); }, 2, false},
      {"the order changed", [](Screen& s) { s.root->setChildIndex(s.button.get(), 1); }, 2, false},
      {"a filtered object's look", [](Screen& s) { s.glowing->setColor(0xFF4020); }, 2, false},
      {"a quiet spell", [](Screen&) {}, 20, false},
      {"a tap",
       [](Screen& s) {
         s.button->addEventListener(Event::TOUCH, [&s](Event& e) {
           if (static_cast<TouchEvent&>(e).touches().front().phase == TouchPhase::Ended)
             s.button->setColor(0xFF0000);
         });
         s.driver.tap("button");
       },
       2, false},
      {"the backdrop re-textured", [](Screen& s) { s.backdrop->setTexture(stripes(0x803050, false, kWidth, kHeight)); },
       2, true},
      {"the stage's colour", [](Screen& s) { s.engine->stage().setColor(0x101010); }, 2, true},
      {"a change after whole frames", [](Screen& s) { s.badge->setColor(0xFFFFFF); }, 2, true},
      {"and the next", [](Screen& s) { s.badge->setColor(0x00FF00); }, 2, false},
  };
  // As headless frames draw, and as a window on the software renderer does: boxes as copies where they are not
  // scaled (the moving picture is), against the same renderer drawing whole frames.
  for (const bool copies : {false, true}) {
    SCOPED_TRACE(copies ? "copies" : "triangles");
    Screen screen;
    screen.window.renderer().copyRects = screen.whole.renderer().copyRects = copies;
    screen.whole.renderer().partialRedraws = copies;
    screen.frame();
    EXPECT_EQ(screen.pixels(screen.window), screen.pixels(screen.whole)) << "the first frame";
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      c.change(screen);
      long long redrawn = 0;
      for (int f = 0; f < c.frames; ++f) {
        SCOPED_TRACE(f);
        redrawn = std::max(redrawn, screen.frame());
        ASSERT_EQ(screen.pixels(screen.window), screen.pixels(screen.whole));
      }
      if (!c.mostOfTheScreen) {
        EXPECT_LT(redrawn, kWidth * kHeight / 2) << "only the damaged places are drawn";
      }
    }
  }
}

TEST(PartialRedraw, AFrameThatDiffersNowhereIsNotDrawn) {
  Screen screen;
  screen.frame();
  // The first frame went straight to the target; a small change draws the kept frame whole.
  screen.mover->setX(21);
  EXPECT_EQ(screen.frame(), kWidth * kHeight);
  // Moved and moved back within one frame: the tree changed, the pixels did not.
  screen.mover->setX(100);
  screen.mover->setX(21);
  screen.driver.frame();
  EXPECT_FALSE(screen.engine->render(screen.window.renderer()));
  screen.mover->setX(22);
  screen.driver.frame();
  EXPECT_TRUE(screen.engine->render(screen.window.renderer()));
  EXPECT_LT(screen.window.renderer().stats().redrawnPixels, 100 * 100);
}

TEST(PartialRedraw, ALostFrameIsDrawnWhole) {
  Screen screen;
  screen.frame();
  for (const auto& lose : std::initializer_list<std::function<void(Renderer&)>>{[](Renderer& r) { r.invalidate(); },
                                                                                [](Renderer& r) { r.deviceReset(); }}) {
    lose(screen.window.renderer());
    screen.frame();
    EXPECT_EQ(screen.window.renderer().stats().redrawnPixels, kWidth * kHeight);
    EXPECT_EQ(screen.pixels(screen.window), screen.pixels(screen.whole));
  }
}

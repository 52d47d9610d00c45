/*
 * Draws small display trees through the software renderer and checks the result by pixels, batch
 * records and frame counters. The rendering tests build a Stage, add objects, pass it to
 * SoftwareTarget::render and then read pixel() or renderer().stats(); several change the tree and
 * render again to see what the next frame picks up. Renderer hooks and switches such as onBatch,
 * copyRects and releasePixels are set before the render they are meant to affect. Two further
 * tests need no stage and compare the rounding helpers with std::lround.
 */
#include "Fixtures.h"
#include "Screenshots.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/render/SoftwareTarget.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

using namespace engine;

namespace {

struct Rgb {
  int r, g, b;
};

// Red sits in the top byte and alpha in the lowest, which is dropped: 0xFF8000FF becomes {255,
// 128, 0}. The shifts bind tighter than the masks, so each mask applies to the shifted value.
Rgb rgb(std::uint32_t rgba) {
  return {static_cast<int>(rgba >> 24), static_cast<int>(rgba >> 16 & 0xFF), static_cast<int>(rgba >> 8 & 0xFF)};
}

// Counts the pixels whose red is above 200 in a half-open rectangle, adding each comparison as 0
// or 1. White text passes the threshold, while kBackground, with a red of 32, does not.
int brightPixels(SoftwareTarget& target, int x0, int y0, int w, int h) {
  int count = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      count += rgb(target.pixel(x, y)).r > 200;
  return count;
}

// Packed as 0xRRGGBB without alpha, unlike the values from pixel(), which carry alpha in the low
// byte. A comparison of the two needs the pixel shifted right by 8 first. The bare 0x20 in later
// checks is one channel of this colour, so both must change together.
constexpr std::uint32_t kBackground = 0x202020;

} // namespace

TEST(Render, HeadlessFrameOfASmallScene) {
  // The text fields below name their fonts by string, so the fonts are registered before any text
  // is made.
  fixtures::registerFonts();
  auto stage = std::make_shared<Stage>(800, 600, kBackground);
  auto atlas = fixtures::twoTileAtlas(0x00FF00);

  // Corners 0 and 1 are the top edge and 2 and 3 the bottom, so the colour runs down the 100 pixel
  // height. At row 2 the pixel centre is 2.5% of the way, which gives a red of about 249 and a
  // blue of about 6, inside the tolerance of 8 used below.
  auto gradient = std::make_shared<Quad>(200, 100);
  gradient->setVertexColor(0, 0xFF0000);
  gradient->setVertexColor(1, 0xFF0000);
  gradient->setVertexColor(2, 0x0000FF);
  gradient->setVertexColor(3, 0x0000FF);
  stage->addChild(gradient);

  // The left tile of the atlas is white, so the tint appears unchanged. Doubled from 32 to 64
  // pixels it covers x 300 to 364 and y 50 to 114, which puts the probe at (332, 82) in its
  // middle.
  auto tinted = std::make_shared<Image>(Texture::fromTexture(atlas, {0, 0, 32, 32}));
  tinted->setPosition(300, 50);
  tinted->setScale(2);
  tinted->setColor(0xFF8000);
  stage->addChild(tinted);

  // The pivot is given in unscaled units, so 16 is the middle of the 32 pixel tile and position
  // (500, 100) becomes its centre. Scaled by 3 the side is 96 and the half diagonal about 67.9.
  // Turned by 45 degrees, the tile reaches x = 567.9 on its centre row, so (560, 100) is covered.
  // The point (545, 145) would lie inside the unturned square, but its offsets add up to 90, more
  // than 67.9, so it shows background.
  auto turned = std::make_shared<Image>(Texture::fromTexture(atlas, {32, 0, 32, 32}));
  turned->setPivotX(16);
  turned->setPivotY(16);
  turned->setPosition(500, 100);
  turned->setScale(3);
  turned->setRotation(std::numbers::pi / 4);
  stage->addChild(turned);

  TextFormat greek;
  greek.font = "ArimoBold";
  greek.size = 40;
  greek.color = 0xFFFFFF;
  auto greekText = std::make_shared<TextField>(300, 60, "Ελληνικά", greek);
  greekText->setPosition(50, 300);
  stage->addChild(greekText);
  // Copies size and colour from the Greek format, so the same white threshold works for both
  // texts.
  TextFormat thai = greek;
  thai.font = "GarudaBold";
  auto thaiText = std::make_shared<TextField>(300, 80, "ภาษาไทย", thai);
  thaiText->setPosition(400, 300);
  stage->addChild(thaiText);

  SoftwareTarget target(800, 600);
  target.render(*stage);
  const auto path = screenshotPath("engine_display_scene");
  target.savePNG(path.string());

  struct Probe {
    const char* what;
    int x, y;
    Rgb expected;
    int tolerance;
  };
  // Tolerances follow the kind of probe: interpolated colours get 8, flat tiles 1 or 2, and the
  // background must match exactly because nothing is drawn there.
  const Probe probes[] = {
      {"gradient top is red", 100, 2, {250, 0, 5}, 8},
      {"gradient bottom is blue", 100, 97, {5, 0, 250}, 8},
      {"gradient middle is half way", 100, 50, {128, 0, 128}, 8},
      {"white tile tinted orange", 332, 82, {255, 128, 0}, 2},
      {"turned tile centre", 500, 100, {0, 255, 0}, 1},
      {"turned tile reaches along its diagonal", 560, 100, {0, 255, 0}, 1},
      {"turned tile leaves its old corner empty", 545, 145, {0x20, 0x20, 0x20}, 0},
      {"background", 780, 580, {0x20, 0x20, 0x20}, 0},
  };
  for (const Probe& p : probes) {
    const Rgb got = rgb(target.pixel(p.x, p.y));
    EXPECT_NEAR(got.r, p.expected.r, p.tolerance) << p.what;
    EXPECT_NEAR(got.g, p.expected.g, p.tolerance) << p.what;
    EXPECT_NEAR(got.b, p.expected.b, p.tolerance) << p.what;
  }
  EXPECT_GT(brightPixels(target, 50, 300, 300, 60), 500) << "Greek text drawn";
  EXPECT_GT(brightPixels(target, 400, 300, 300, 80), 500) << "Thai text drawn";

  // The saved file decodes to the same frame.
  std::ifstream file(path, std::ios::binary);
  // The stream buffer iterators read raw bytes without skipping whitespace, which a binary PNG
  // needs; the empty braces stand for the end iterator.
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  const auto decoded = Texture::fromEncoded(bytes);
  // Stops the test on a wrong width, because the index below assumes rows of 800 pixels and would
  // otherwise read an unrelated place.
  ASSERT_EQ(decoded->width(), 800);
  // Pixels are stored row by row with four bytes each, so (332, 82) starts at (65600 + 332) * 4 =
  // 263728.
  const std::uint8_t* px = &decoded->data()->rgba[(82 * 800 + 332) * 4];
  EXPECT_EQ(px[0], rgb(target.pixel(332, 82)).r);
  EXPECT_EQ(px[1], rgb(target.pixel(332, 82)).g);
}

TEST(Render, QuadsBatchWhileTheyShareATexture) {
  struct Case {
    const char* rule;
    int images;
    bool alternate;
    int batches;
    int switches;
  };
  // The first texture bound counts as a switch too, which is why a single batch expects 1 and not
  // 0. With two atlases in turn, each of the 10 images differs from the one before it, so nothing
  // can be joined.
  const Case cases[] = {
      {"100 images of one atlas are one batch", 100, false, 1, 1},
      {"alternating two atlases switches every image", 10, true, 10, 10},
  };
  const auto first = fixtures::twoTileAtlas(0x00FF00), second = fixtures::twoTileAtlas(0xFF00FF);
  for (const Case& c : cases) {
    auto stage = std::make_shared<Stage>(800, 600);
    for (int i = 0; i < c.images; ++i) {
      // The condition groups as (alternate && i % 2), so without alternation the first atlas is
      // used throughout.
      const auto& atlas = c.alternate && i % 2 ? second : first;
      // Odd images take the right tile and even ones the left. In the first case this shows that
      // different regions of one atlas still share a batch.
      auto image = std::make_shared<Image>(Texture::fromTexture(atlas, {i % 2 * 32.0, 0, 32, 32}));
      // Lays the images out 20 to a row, 40 pixels apart, so they stay on the stage: image 99
      // lands at (760, 160) and ends at (792, 192).
      image->setPosition(i % 20 * 40, i / 20 * 40);
      stage->addChild(image);
    }
    SoftwareTarget target(800, 600);
    target.render(*stage);
    EXPECT_EQ(target.renderer().stats().batches, c.batches) << c.rule;
    EXPECT_EQ(target.renderer().stats().textureSwitches, c.switches) << c.rule;
    EXPECT_EQ(target.renderer().stats().vertices, c.images * 4) << c.rule;
  }
}

TEST(Render, HiddenAndTransparentObjectsAreNotDrawn) {
  auto stage = std::make_shared<Stage>(800, 600, kBackground);
  auto hidden = std::make_shared<Quad>(50, 50, 0xFFFFFF);
  hidden->setVisible(false);
  auto clear = std::make_shared<Quad>(50, 50, 0xFFFFFF);
  clear->setX(100);
  // Moved aside so that the two quads do not overlap; the pixel check at (10, 10) falls in the
  // hidden one, and the quad counter covers both.
  clear->setAlpha(0);
  stage->addChild(hidden);
  stage->addChild(clear);
  SoftwareTarget target(800, 600);
  target.render(*stage);
  // Both objects are still children of the stage, so a count of 0 means they were left out before
  // any geometry was counted.
  EXPECT_EQ(target.renderer().stats().quads, 0);
  EXPECT_EQ(rgb(target.pixel(10, 10)).r, 0x20);
}

// Each step changes which children show or where they stand; the frame draws exactly the shown ones, in order.
TEST(Render, WhatIsDrawnFollowsEveryChangeOfTheChildren) {
  auto stage = std::make_shared<Stage>(800, 600);
  auto group = std::make_shared<Sprite>(), other = std::make_shared<Sprite>();
  stage->addChild(group);
  stage->addChild(other);
  std::vector<std::shared_ptr<Quad>> q;
  for (int i = 0; i < 5; ++i) {
    q.push_back(std::make_shared<Quad>(10, 10, 0xFFFFFF));
    // Distinct x positions serve as identities: 0, 20, 40, 60 and 80 name the five quads in the
    // comparisons below.
    q.back()->setX(20 * i);
    group->addChild(q.back());
  }
  // Starts hidden and without a parent; a later step inserts it, and the next one shows it.
  auto extra = std::make_shared<Quad>(10, 10, 0xFFFFFF);
  extra->setX(200);
  extra->setVisible(false);
  SoftwareTarget target(800, 600);
  // Renders a frame and returns the x of each quad in drawing order. A quad has four vertices with
  // its left edge first, hence the step of 4. The hook captures this call's own vector by
  // reference, so it is installed anew before each render.
  const auto drawn = [&] {
    std::vector<float> xs;
    target.renderer().onBatch = [&](const BatchRecord& b) {
      for (int v = 0; v < b.numVertices; v += 4)
        xs.push_back(b.vertices[v].x);
    };
    target.render(*stage);
    return xs;
  };
  // Works out the expected list from the tree itself, taking group before other because that is
  // their order on the stage. Both parents stay at the origin with no scaling, so a child's own x
  // equals its x on screen.
  const auto shown = [&] {
    std::vector<float> xs;
    for (const auto* parent : {group.get(), other.get()})
      for (const auto& child : parent->children())
        if (child->visible() && child->alpha() > 0)
          xs.push_back(static_cast<float>(child->x()));
    return xs;
  };
  // The steps build on one another, so their order matters. After the first two, 0, 40 and 80 are
  // drawn; the swap makes that 40, 0, 80 and the sort restores 0, 40, 80. Near the end the frame
  // shows 200, 20, 40, 80, and making the moved quad opaque adds 60 last, since its new parent is
  // drawn after group.
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"hide the second", [&] { q[1]->setVisible(false); }},
      {"make the fourth transparent", [&] { q[3]->setAlpha(0); }},
      {"move the hidden one to the top", [&] { group->setChildIndex(q[1].get(), 4); }},
      {"swap the first and the transparent one", [&] { group->swapChildren(q[0].get(), q[3].get()); }},
      {"sort by place", [&] { group->sortChildren([](const auto& a, const auto& b) { return a.x() < b.x(); }); }},
      {"show the second again", [&] { q[1]->setVisible(true); }},
      {"remove the first", [&] { group->removeChildAt(0); }},
      {"add a hidden one at the bottom", [&] { group->addChildAt(extra, 0); }},
      {"show it", [&] { extra->setVisible(true); }},
      {"hand the transparent one to another parent", [&] { other->addChild(q[3]); }},
      {"make it opaque there", [&] { q[3]->setAlpha(1); }},
  };
  // Compares after each single change, so a step that fails to refresh the drawn list is reported
  // under its own name.
  for (const auto& [step, change] : steps) {
    change();
    EXPECT_EQ(drawn(), shown()) << step;
  }
}

TEST(Render, TextIsRasterisedAtTheContentScaleOfItsStage) {
  fixtures::registerFonts();
  for (const int scale : {1, 2}) {
    auto stage = std::make_shared<Stage>(400, 300);
    // Set before the field joins the stage; the field sits inside a group, so the scale has to
    // reach it through its ancestors.
    stage->setContentScale(scale);
    auto group = std::make_shared<Sprite>();
    TextFormat format;
    format.font = "ArimoBold";
    format.size = 20;
    group->addChild(std::make_shared<TextField>(100, 40, "Hi", format));
    stage->addChild(group);
    // The target is measured in device pixels, so it grows with the content scale while the stage
    // stays 400 by 300.
    SoftwareTarget target(400 * scale, 300 * scale);
    std::vector<int> widths;
    // Notes the pixel width of each batch's texture. Untextured batches are passed over, and
    // SDL_QueryTexture returns 0 on success.
    target.renderer().onBatch = [&](const BatchRecord& b) {
      int w = 0;
      if (b.texture && SDL_QueryTexture(b.texture, nullptr, nullptr, &w, nullptr) == 0)
        widths.push_back(w);
    };
    target.render(*stage);
    // The braces make a list with one element, not a list of that length. It therefore demands
    // exactly one textured batch, whose texture is 100 pixels wide at scale 1 and 200 at scale 2.
    EXPECT_EQ(widths, std::vector<int>{100 * scale}) << scale;
  }
}

TEST(Render, ReleasedTextureIsDroppedAndDrawsNothing) {
  auto stage = std::make_shared<Stage>(800, 600, kBackground);
  auto atlas = fixtures::twoTileAtlas(0x00FF00);
  stage->addChild(std::make_shared<Image>(Texture::fromTexture(atlas, {0, 0, 32, 32})));
  SoftwareTarget target(800, 600);
  // The first frame uploads the texture, so that the second has something to drop once the atlas
  // is disposed.
  target.render(*stage);
  EXPECT_EQ(target.renderer().uploadedTextures(), 1u);
  // Disposes the atlas and not the region the image holds; the image stays on the stage, and its
  // region must stop drawing along with the atlas.
  atlas->dispose();
  target.render(*stage);
  EXPECT_EQ(target.renderer().uploadedTextures(), 0u);
  EXPECT_EQ(target.renderer().stats().quads, 0);
  EXPECT_EQ(rgb(target.pixel(10, 10)).r, 0x20);
}

TEST(Render, ClipRectCutsItsSprite) {
  auto stage = std::make_shared<Stage>(800, 600, kBackground);
  // The clip is 50 pixels square and the child 100, so (25, 25) is inside both while (75, 75) lies
  // in the child but outside the clip.
  auto window = std::make_shared<Sprite>();
  window->setClipRect(Rectangle{0, 0, 50, 50});
  window->addChild(std::make_shared<Quad>(100, 100, 0xFFFFFF));
  stage->addChild(window);
  SoftwareTarget target(800, 600);
  target.render(*stage);
  EXPECT_EQ(rgb(target.pixel(25, 25)).r, 255);
  EXPECT_EQ(rgb(target.pixel(75, 75)).r, 0x20);
  // Clipping applies to hit testing as well as to drawing: the cut-off part of the quad does not
  // catch the point, which falls through to the stage.
  EXPECT_EQ(stage->hitTest({75, 75}), stage.get());
  window->setClipRect(std::nullopt);
  target.render(*stage);
  EXPECT_EQ(rgb(target.pixel(75, 75)).r, 255) << "without its clip the sprite draws whole";
}

TEST(Render, FilterIsComputedOnceAndAgainWhenTheLookChanges) {
  // A black stage means that any red found outside the plate can come only from the blur.
  auto stage = std::make_shared<Stage>(800, 600, 0x000000);
  auto plate = std::make_shared<Quad>(100, 60, 0xFFFFFF);
  plate->setPosition(100, 100);
  plate->setFilters({BlurFilter{5, 5}});
  stage->addChild(plate);
  SoftwareTarget target(800, 600);
  target.render(*stage);
  EXPECT_EQ(target.renderer().cachedFilters(), 1u);
  // The plate covers x 100 to 200 and y 100 to 160. The samples are its centre, its left edge, and
  // a point three pixels beyond that edge.
  const int inside = rgb(target.pixel(150, 130)).r, edge = rgb(target.pixel(100, 130)).r,
            outside = rgb(target.pixel(97, 130)).r;
  EXPECT_GT(inside, 240);
  EXPECT_LT(edge, 200) << "a soft edge";
  EXPECT_GT(outside, 0) << "the blur spreads past the box";
  // Taken before the move, so that an equal count afterwards shows that no additional texture was
  // kept for the new position.
  const std::size_t uploads = target.renderer().uploadedTextures();
  plate->setX(300);
  target.render(*stage);
  EXPECT_EQ(target.renderer().uploadedTextures(), uploads) << "moving reuses the filtered pixels";
  plate->setColor(0xFF0000);
  target.render(*stage);
  // The plate now spans x 300 to 400, so this is its centre. The old white pixels would have a
  // green of 255 here, while red has none.
  EXPECT_EQ(rgb(target.pixel(350, 130)).g, 0) << "a new colour is filtered again";
}

// A filtered object's pixels are made again after a change inside it, and only then: its own place and alpha
// are applied to the pixels it has.
TEST(Render, AFilteredObjectIsDrawnAgainOnlyWhenWhatIsInsideItChanged) {
  // The group holds inner and right, and inner holds left, so the cases can change a direct child
  // as well as one a level deeper.
  struct Parts {
    std::shared_ptr<Sprite> group = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> inner = std::make_shared<Sprite>();
    std::shared_ptr<Quad> left = std::make_shared<Quad>(40, 40, 0xFFFFFF);
    std::shared_ptr<Quad> right = std::make_shared<Quad>(40, 40, 0xFF0000);
  };
  struct Case {
    const char* change;
    std::function<void(Parts&)> apply;
    // How many filtered objects the second frame has to render again, not a total over both
    // frames.
    int drawn;
  };
  // Expected counts are 0 where the filtered pixels can be reused and 1 where they must be made
  // again. Setting a property to the value it already has counts as no change, so the case that
  // sets x to itself expects 0.
  const Case cases[] = {
      {"nothing", [](Parts&) {}, 0},
      {"the group moves", [](Parts& p) { p.group->setX(200); }, 0},
      {"the group fades", [](Parts& p) { p.group->setAlpha(0.5); }, 0},
      {"a child is put where it is", [](Parts& p) { p.right->setX(p.right->x()); }, 0},
      {"a child moves", [](Parts& p) { p.right->setX(60); }, 1},
      {"a child fades", [](Parts& p) { p.right->setAlpha(0.5); }, 1},
      {"a child is hidden", [](Parts& p) { p.inner->setVisible(false); }, 1},
      {"a child deeper down changes colour", [](Parts& p) { p.left->setColor(0x00FF00); }, 1},
      {"a child deeper down turns", [](Parts& p) { p.left->setRotation(0.3); }, 1},
      {"a child is added", [](Parts& p) { p.group->addChild(std::make_shared<Quad>(10, 10)); }, 1},
      {"a child is taken away", [](Parts& p) { p.group->removeChild(p.right.get()); }, 1},
      {"children change places", [](Parts& p) { p.group->swapChildren(p.inner.get(), p.right.get()); }, 1},
      {"a child is filtered",
       [](Parts& p) {
         p.right->setFilters({BlurFilter{2, 2}});
       },
       1},
      {"the group is given the filters it has",
       [](Parts& p) {
         // Must carry the same values as the filter given in the setup below, since a new but
         // equal filter is expected to keep the cached pixels.
         p.group->setFilters({GlowFilter{0xFFFF00, 1, 4, 1}});
       },
       0},
      {"the group's glow changes colour",
       [](Parts& p) {
         p.group->setFilters({GlowFilter{0x00FFFF, 1, 4, 1}});
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // Each case builds its own scene and target, so no cached pixels carry over from the case
    // before.
    auto stage = std::make_shared<Stage>(800, 600, kBackground);
    Parts parts;
    parts.inner->addChild(parts.left);
    // Places the right quad clear of the left one, which ends at 40. It also makes the later move
    // to 60 a real change.
    parts.right->setX(50);
    parts.group->addChild(parts.inner);
    parts.group->addChild(parts.right);
    parts.group->setPosition(100, 100);
    parts.group->setFilters({GlowFilter{0xFFFF00, 1, 4, 1}});
    stage->addChild(parts.group);
    SoftwareTarget target(800, 600);
    target.render(*stage);
    // Confirms that the first frame filled the cache; without that, a 0 in the second frame would
    // prove nothing.
    EXPECT_EQ(target.renderer().stats().filtersDrawn, 1);
    c.apply(parts);
    target.render(*stage);
    EXPECT_EQ(target.renderer().stats().filtersDrawn, c.drawn);
  }
}

// SDL's software filler cannot take a screen-sized triangle of a large texture at once; such a picture is
// drawn in pieces, and the pieces meet without seams.
TEST(Render, AScreenSizedPictureOfALargeTextureDrawsWhole) {
  const int w = 1600, h = 720;
  // The width is widened to size_t before multiplying; the buffer takes 1600 * 720 * 4 = 4608000
  // bytes.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      // The left half is pure red and the right half pure blue, so a gap showing the grey
      // background, or a piece taken from the wrong half, is easy to detect.
      p[0] = x < w / 2 ? 255 : 0;
      p[1] = 0;
      p[2] = x < w / 2 ? 0 : 255;
      p[3] = 255;
    }
  auto stage = std::make_shared<Stage>(1280, 720, kBackground);
  auto picture = std::make_shared<Image>(Texture::fromPixels(w, h, std::move(rgba)));
  // Hangs the picture 160 pixels over both sides of the 1280 stage, which brings the colour border
  // at texture column 800 to screen column 640.
  picture->setX(-160);
  stage->addChild(picture);
  SoftwareTarget target(1280, 720);
  target.render(*stage);
  EXPECT_EQ(target.renderer().stats().quads, 1);
  // One quad but more than four vertices shows that the picture really was split; otherwise the
  // pixel checks below would not exercise the joins.
  EXPECT_GT(target.renderer().stats().vertices, 4);
  int wrong = 0;
  // Samples one pixel in seven both ways, 103 rows of 183, which keeps the number of pixel reads
  // down.
  for (int y = 0; y < 720; y += 7)
    for (int x = 0; x < 1280; x += 7) {
      const Rgb c = rgb(target.pixel(x, y));
      // Leaves out columns 638 to 642 around the colour border, where filtering may mix the
      // halves. Background in a seam has a red and blue of 32, so it fails the test for either
      // side.
      const bool left = x + 160 < w / 2 - 2, right = x + 160 > w / 2 + 2;
      wrong += (left && (c.r < 250 || c.b > 5)) || (right && (c.b < 250 || c.r > 5));
    }
  EXPECT_EQ(wrong, 0);
}

TEST(Render, ByteOfAUnitValueRoundsLikeTheLibrary) {
  // The closest doubles on either side of the point where the byte changes from 0 to 1.
  const double justBelowHalf = std::nextafter(0.5 / 255, 0.0), justAboveHalf = std::nextafter(0.5 / 255, 1.0);
  // Covers values out of range, negative zero, exact halves and their neighbours. For example, 0.5
  // scales to 127.5 and must become 128, while -1 and 2 are clamped to 0 and 255.
  const double values[] = {0,          -0.0,        -1,  1,    2,   0.5 / 255, justBelowHalf, justAboveHalf,
                           1.5 / 255,  127.5 / 255, 0.5, 0.25, 0.3, 0.7,       0.999,         std::nextafter(1.0, 0.0),
                           254.5 / 255};
  for (double v : values)
    EXPECT_EQ(unitToByte(v), std::lround(std::clamp(v, 0.0, 1.0) * 255)) << v;
  // NaN is checked apart because std::lround gives no defined result for it to compare with.
  EXPECT_EQ(unitToByte(std::numeric_limits<double>::quiet_NaN()), 0);
  // Four channels at once give each the same byte, in its own place, whatever its neighbours hold.
  std::vector<double> channels(std::begin(values), std::end(values));
  channels.push_back(std::numeric_limits<double>::quiet_NaN());
  // With 18 values, the offsets 3, 7 and 11 pick four different entries each time, and each value
  // passes once through each channel. At the last index, NaN in red stands beside -1 in green,
  // which shows whether a bad value spills into its neighbours.
  for (std::size_t i = 0; i < channels.size(); ++i) {
    const double r = channels[i], g = channels[(i + 3) % channels.size()], b = channels[(i + 7) % channels.size()],
                 a = channels[(i + 11) % channels.size()];
    const ScreenVertex::Color c = colorBytes(Double2{r, g}, Double2{b, a});
    EXPECT_EQ(std::vector<int>({c.r, c.g, c.b, c.a}),
              std::vector<int>({unitToByte(r), unitToByte(g), unitToByte(b), unitToByte(a)}))
        << r << " " << g << " " << b << " " << a;
  }
}

// Whole numbers, halves and their nearest neighbours, where adding a constant is most likely to round wrong.
TEST(Render, RoundingHalfUpMatchesTheLibraryNextToHalves) {
  int wrong = 0;
  // The bases stay at zero or above, because rounding half up and std::lround part ways on
  // negative halves: -2.5 would give -2 and -3. The largest, 2 to the power 30 plus 599.5, still
  // fits a 32-bit long.
  for (const double base : {0.0, 0x1p20, 0x1p30})
    for (int k = 0; k < 600; ++k)
      for (const double centre : {base + k, base + k + 0.5}) {
        double below = centre, above = centre;
        for (int step = 0; step < 4; ++step) {
          for (const double v : {below, above})
            wrong += roundHalfUp(v) != std::lround(v);
          // Moves both probes one representable double further from the centre, covering the
          // centre and three neighbours each way. Stepping down from 0 towards 0 stays at 0, so
          // nothing negative is tested.
          below = std::nextafter(below, 0.0);
          above = std::nextafter(above, 1e300);
        }
      }
  EXPECT_EQ(wrong, 0);
  // The largest double below one half. Adding 0.5 to it rounds to exactly 1.0, so a plain floor(v
  // + 0.5) would return 1 here.
  EXPECT_EQ(roundHalfUp(0.49999999999999994), 0);
}

namespace {

// Hands several quads to the renderer in one draw.
class QuadRun : public DisplayObject {
public:
  // Each mesh refers to its texture data by plain pointer, so the caller keeps the textures alive
  // until the frame is drawn.
  std::vector<QuadMesh> quads;
  void drawQuads(MeshSink& sink) override {
    for (const QuadMesh& quad : quads)
      sink.add(quad);
  }
};

// Builds a 32 pixel square that shows the whole texture, at 40 pixels per slot: slot 2 spans x 80
// to 112. The corners run top left, top right, bottom left, bottom right. Untinted and at full
// alpha, it shows the texture's own colours.
QuadMesh square(const std::shared_ptr<Texture>& texture, int slot) {
  QuadMesh quad;
  const float xs[] = {0, 1, 0, 1}, ys[] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i)
    quad.vertices[i] = {slot * 40 + xs[i] * 32, ys[i] * 32, xs[i], ys[i], 0xFFFFFF, 1};
  // A null texture is a valid input and gives a plain white quad; the pointer stored here does not
  // own the data.
  quad.texture = texture ? texture->data().get() : nullptr;
  return quad;
}

} // namespace

// A run is cut where the texture changes; its quads look as they would one by one, a released texture's skipped.
TEST(Render, ARunOfQuadsIsBoundPerTexture) {
  const auto green = fixtures::twoTileAtlas(0x00FF00), magenta = fixtures::twoTileAtlas(0xFF00FF),
             gone = fixtures::twoTileAtlas(0x0000FF);
  gone->dispose();
  struct Case {
    const char* rule;
    std::vector<std::shared_ptr<Texture>> textures;
    int batches;
    int quads;
  };
  // Neighbouring quads join when their textures match. Green, green, magenta, green gives runs of
  // 2, 1 and 1, so 3 batches. A released texture in the middle is skipped without cutting the run,
  // so the two greens around it still form one batch.
  const Case cases[] = {
      {"one texture is one batch", {green, green, green}, 1, 3},
      {"each change of texture starts a batch", {green, green, magenta, green}, 3, 4},
      {"plain quads between textured ones", {green, nullptr, nullptr, green}, 3, 4},
      {"a released texture draws nothing", {green, gone, green}, 1, 2},
  };
  for (const Case& c : cases) {
    auto stage = std::make_shared<Stage>(800, 600, kBackground);
    auto run = std::make_shared<QuadRun>();
    auto single = std::make_shared<Sprite>();
    // Puts the one-by-one copies 100 pixels below the run, so that each pixel can be compared with
    // its twin in the same frame.
    single->setY(100);
    for (std::size_t i = 0; i < c.textures.size(); ++i) {
      run->quads.push_back(square(c.textures[i], static_cast<int>(i)));
      auto one = std::make_shared<QuadRun>();
      one->quads.push_back(run->quads.back());
      single->addChild(one);
    }
    stage->addChild(run);
    SoftwareTarget target(800, 600);
    // The run is rendered alone first, because the counters would otherwise include the single
    // quads added afterwards.
    target.render(*stage);
    EXPECT_EQ(target.renderer().stats().batches, c.batches) << c.rule;
    EXPECT_EQ(target.renderer().stats().quads, c.quads) << c.rule;
    stage->addChild(single);
    target.render(*stage);
    // The 64 pixel atlas is squeezed into 32, so x = 4 falls in its left tile and x = 28 in its
    // right one. For slot 1 that means columns 44 and 68.
    for (std::size_t i = 0; i < c.textures.size(); ++i)
      for (int x : {4, 28})
        EXPECT_EQ(target.pixel(static_cast<int>(i) * 40 + x, 16), target.pixel(static_cast<int>(i) * 40 + x, 116))
            << c.rule << ", quad " << i;
  }
}

// An image drawn in one colour and then given a corner of another blends towards that corner only.
TEST(Render, ACornerGivenItsOwnColourAfterAFrameTintsItsSide) {
  const auto atlas = fixtures::twoTileAtlas(0x00FF00);
  auto stage = std::make_shared<Stage>(800, 600, kBackground);
  auto image = std::make_shared<Image>(Texture::fromTexture(atlas, {0, 0, 32, 32}));
  image->setScale(4);
  stage->addChild(image);
  SoftwareTarget target(800, 600);
  // The first frame draws the image in a single colour, so the next must notice that the corners
  // no longer agree.
  target.render(*stage);
  image->setVertexColor(3, 0x0000FF);
  target.render(*stage);
  // Scaled by 4, the tile is 128 pixels square and corner 3 is its bottom right. White and blue
  // both have full blue, so red tells them apart: it stays high near the top left and drops close
  // to zero near the changed corner.
  const Rgb farCorner = rgb(target.pixel(2, 2)), nearCorner = rgb(target.pixel(125, 125));
  EXPECT_GT(farCorner.r, 240);
  EXPECT_GT(farCorner.b, 240);
  EXPECT_LT(nearCorner.r, 30);
  EXPECT_GT(nearCorner.b, 240);
}

TEST(Render, AnImageShowsEachChangeOfItsLook) {
  const auto atlas = fixtures::twoTileAtlas(0x00FF00);
  struct Case {
    const char* rule;
    std::function<void(Image&)> change;
    int x, y;
    // Colours are 0xRRGGBB without alpha, which is why the pixels are shifted right by 8 before
    // they are compared.
    std::uint32_t rgbBefore, rgbAfter;
  };
  // The sample point usually lies within the 32 pixel tile. For the larger box it is at x = 48,
  // which is background until the width becomes 64.
  const Case cases[] = {
      {"a tint", [](Image& i) { i.setColor(0xFF0000); }, 16, 16, 0xFFFFFF, 0xFF0000},
      {"corner colours",
       [](Image& i) {
         for (int corner = 0; corner < 4; ++corner)
           i.setVertexColor(corner, 0x0000FF);
       },
       16, 16, 0xFFFFFF, 0x0000FF},
      {"another texture",
       [&](Image& i) {
         i.setTexture(Texture::fromTexture(atlas, {32, 0, 32, 32}));
       },
       16, 16, 0xFFFFFF, 0x00FF00},
      {"a larger box", [](Image& i) { i.setWidth(64); }, 48, 16, 0x202020, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    auto stage = std::make_shared<Stage>(800, 600, kBackground);
    auto image = std::make_shared<Image>(Texture::fromTexture(atlas, {0, 0, 32, 32}));
    stage->addChild(image);
    SoftwareTarget target(800, 600);
    // Drawn once before the change, so that anything kept from this frame has to be brought up to
    // date for the next.
    target.render(*stage);
    EXPECT_EQ(target.pixel(c.x, c.y) >> 8, c.rgbBefore) << c.rule;
    c.change(*image);
    target.render(*stage);
    EXPECT_EQ(target.pixel(c.x, c.y) >> 8, c.rgbAfter) << c.rule;
  }
}

TEST(Render, AnOpaquePictureAtFullAlphaIsDrawnWithoutBlendingAndLooksTheSame) {
  std::vector<std::uint8_t> holed(16 * 16 * 4, 200);
  holed[3] = 254;
  const auto opaque = fixtures::twoTileAtlas(0x3366CC);
  const auto withHole = Texture::fromPixels(16, 16, holed);
  EXPECT_TRUE(opaque->data()->opaque);
  EXPECT_FALSE(withHole->data()->opaque);
  struct Case {
    const char* name;
    // A factory rather than an object, because each case runs at two angles and needs a fresh
    // object for each.
    std::function<std::shared_ptr<DisplayObject>()> make;
    int blendMode;
  };
  const Case cases[] = {
      {"an opaque picture", [&] { return std::make_shared<Image>(opaque); }, SDL_BLENDMODE_NONE},
      {"a region of it, tinted",
       [&] {
         auto image = std::make_shared<Image>(Texture::fromTexture(opaque, {32, 0, 32, 32}));
         image->setColor(0xFF8080);
         return image;
       },
       SDL_BLENDMODE_NONE},
      {"a plain quad", [] { return std::make_shared<Quad>(40, 40, 0xC08040); }, SDL_BLENDMODE_NONE},
      {"an opaque picture half faded",
       [&] {
         auto image = std::make_shared<Image>(opaque);
         image->setAlpha(0.5);
         return image;
       },
       SDL_BLENDMODE_BLEND},
      {"a quad with one corner faded",
       [] {
         auto quad = std::make_shared<Quad>(40, 40, 0xC08040);
         // One corner slightly below full alpha is enough to require blending for the entire quad.
         quad->setVertexAlpha(3, 0.99);
         return quad;
       },
       SDL_BLENDMODE_BLEND},
      {"a picture with one pixel below full alpha", [&] { return std::make_shared<Image>(withHole); },
       SDL_BLENDMODE_BLEND},
      {"an opaque picture added",
       [&] {
         auto image = std::make_shared<Image>(opaque);
         image->setBlendMode(BlendMode::Add);
         return image;
       },
       SDL_BLENDMODE_ADD},
  };
  for (const Case& c : cases)
    for (const double turn : {0.0, 0.3}) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(turn);
      auto stage = std::make_shared<Stage>(200, 100, kBackground);
      auto shown = c.make();
      // The fractional position puts the edges between pixels, so the comparison also covers how
      // partly covered edge pixels are decided.
      shown->setPosition(30.5, 20.25);
      shown->setRotation(turn);
      stage->addChild(shown);
      SoftwareTarget target(200, 100);
      std::vector<int> modes;
      target.renderer().onBatch = [&](const BatchRecord& b) { modes.push_back(b.blendMode); };
      target.render(*stage);
      EXPECT_EQ(modes, std::vector<int>{c.blendMode});
      // Drawn blended over the same background, it looks the same to the last bit.
      std::vector<std::uint32_t> drawn;
      for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
          drawn.push_back(target.pixel(x, y));
      // The second drawing is meant for the unblended cases; the others have already had their
      // mode checked.
      if (c.blendMode != SDL_BLENDMODE_NONE)
        continue;
      SDL_Renderer* sdl = target.sdlRenderer();
      // Clears the target to the background and submits the batch's own vertices and indices with
      // blending on. At full alpha, blending gives the background no weight, so the frame must
      // equal the first one bit for bit.
      target.renderer().onBatch = [&](const BatchRecord& b) {
        SDL_SetRenderDrawColor(sdl, kBackground >> 16, kBackground >> 8 & 0xFF, kBackground & 0xFF, 255);
        SDL_RenderClear(sdl);
        // SDL takes its own vertex layout, so position, colour and texture coordinates are copied
        // over one vertex at a time.
        std::vector<SDL_Vertex> vertices;
        for (int v = 0; v < b.numVertices; ++v) {
          const ScreenVertex& s = b.vertices[v];
          vertices.push_back({{s.x, s.y}, {s.color.r, s.color.g, s.color.b, s.color.a}, {s.u, s.v}});
        }
        // SDL_RenderGeometry takes the blend mode from the texture when there is one and from the
        // renderer's draw state otherwise, so the mode is set in the matching place.
        if (b.texture)
          SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_BLEND);
        else
          SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(sdl, b.texture, vertices.data(), b.numVertices, b.indices, b.numIndices);
      };
      target.render(*stage);
      target.renderer().onBatch = nullptr;
      std::vector<std::uint32_t> blended;
      for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
          blended.push_back(target.pixel(x, y));
      EXPECT_EQ(drawn, blended);
    }
}

TEST(Render, AWindowOnTheSoftwareRendererCopiesAxisAlignedUntintedQuads) {
  const auto atlas = fixtures::twoTileAtlas(0x3366CC);
  struct Case {
    const char* name;
    std::function<void(Image&)> change;
    // A plain copy cannot turn, mirror or tint, so those cases expect 0. Scaling and fading leave
    // the quad upright and unmirrored and expect both images to be copied.
    int copies;
  };
  const Case cases[] = {
      {"placed and scaled", [](Image& i) { i.setScale(1.5); }, 2}, {"faded", [](Image& i) { i.setAlpha(0.5); }, 2},
      {"turned", [](Image& i) { i.setRotation(0.2); }, 0},         {"mirrored", [](Image& i) { i.setScaleX(-1); }, 0},
      {"tinted", [](Image& i) { i.setColor(0xFF8080); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto stage = std::make_shared<Stage>(200, 100, kBackground);
    auto left = std::make_shared<Image>(Texture::fromTexture(atlas, {0, 0, 32, 32}));
    auto right = std::make_shared<Image>(Texture::fromTexture(atlas, {32, 0, 32, 32}));
    left->setPosition(40, 30);
    right->setPosition(120, 30);
    // addChild takes shared ownership, so the raw pointer is turned back into a shared_ptr that
    // shares the existing count.
    for (Image* image : {left.get(), right.get()}) {
      c.change(*image);
      stage->addChild(image->shared_from_this());
    }
    SoftwareTarget target(200, 100);
    target.renderer().copyRects = true;
    target.render(*stage);
    EXPECT_EQ(target.renderer().stats().copies, c.copies);
    // A copied quad still counts as a quad, so this stays at 2 whichever way the images are drawn.
    EXPECT_EQ(target.renderer().stats().quads, 2);
    // The centre is taken from the bounds because the cases move it: mirroring about x = 120 makes
    // the tile span 88 to 120, so its centre is at x = 104.
    const Rectangle r = right->getBounds(nullptr);
    const Rgb centre = rgb(target.pixel(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2)));
    EXPECT_NE(centre.b, 0x20) << "the right tile shows";
  }
}

TEST(Render, AWindowLetsGoOfPixelsItCanDecodeAgainAndDrawsThemAfterALostDevice) {
  const std::string path = (std::filesystem::temp_directory_path() / "korvaxa_render_reload.png").string();
  {
    // The stage is exactly as large as the 64 by 32 atlas, so the saved PNG holds the atlas pixels
    // with no background around them.
    auto stage = std::make_shared<Stage>(64, 32, kBackground);
    stage->addChild(std::make_shared<Image>(fixtures::twoTileAtlas(0x3366CC)));
    SoftwareTarget source(64, 32);
    source.render(*stage);
    source.savePNG(path);
  }
  std::ifstream file(path, std::ios::binary);
  // This texture comes from encoded bytes and can be decoded again; the one made next exists only
  // as pixels in memory. The test depends on that difference.
  const auto decoded = Texture::fromEncoded({std::istreambuf_iterator<char>(file), {}});
  const auto made = fixtures::twoTileAtlas(0x3366CC);
  auto stage = std::make_shared<Stage>(200, 100, kBackground);
  auto left = std::make_shared<Image>(decoded);
  auto right = std::make_shared<Image>(made);
  right->setX(100);
  stage->addChild(left);
  stage->addChild(right);
  const auto frame = [&](SoftwareTarget& target) {
    target.render(*stage);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x)
        pixels.push_back(target.pixel(x, y));
    return pixels;
  };
  SoftwareTarget window(200, 100);
  // Must be set before the first frame, which uploads the textures and then lets go of the pixels
  // it can recreate.
  window.renderer().releasePixels = true;
  const auto first = frame(window);
  EXPECT_TRUE(decoded->data()->rgba.empty()) << "decoded again when wanted";
  EXPECT_EQ(made->data()->rgba.size(), 64u * 32 * 4) << "made in memory: kept";
  // A second renderer has no uploads of its own, so it needs the pixels that the window has just
  // released and makes the texture decode them again.
  SoftwareTarget screenshot(200, 100);
  EXPECT_EQ(frame(screenshot), first);
  EXPECT_EQ(decoded->data()->rgba.size(), 64u * 32 * 4) << "kept by a renderer that lets go of nothing";
  // Forgets the uploaded textures, as after a lost device, so the next frame has to upload both
  // again and still match the first.
  window.renderer().deviceReset();
  EXPECT_EQ(window.renderer().uploadedTextures(), 0u);
  EXPECT_EQ(frame(window), first);
  std::filesystem::remove(path);
}

/*
 * Checks the geometry, child order and colours of CustomCaption by building captions and measuring
 * them from outside. Boxes are taken in the coordinates of a parent sprite, so position, pivot and
 * rotation are tested together. They are compared with a tolerance of 1e-9, since a turned box
 * goes through sine and cosine.
 */
#include "game/CustomCaption.h"

#include "AnimSupport.h"
#include "engine/display/Quad.h"
#include "game/Game.h"

#include <gtest/gtest.h>

namespace {

struct Box {
  double x, y, width, height;
};

void expectBox(const engine::Rectangle& r, const Box& b, const std::string& what) {
  EXPECT_NEAR(r.x, b.x, 1e-9) << what;
  EXPECT_NEAR(r.y, b.y, 1e-9) << what;
  EXPECT_NEAR(r.width, b.width, 1e-9) << what;
  EXPECT_NEAR(r.height, b.height, 1e-9) << what;
}

// The root object that holds the active language's font needs a main loop for its clocks.
class CustomCaptionTest : public ::testing::Test, public animtest::LoopFixture {};

} // namespace

// The pivot lies at the middle of plate and text box together: with the lifted font the text spans
// -2 to 38 and the plate 0 to 40, 42 in all, hence 21; with the text 5 lower the span is 45, hence
// 22.5. The quarter turn keeps that centre at (60, 41), so the plate, 21 above and 19 below it,
// comes to lie from x 41 to 81.
TEST_F(CustomCaptionTest, GeometryInTheButtonsCoordinates) {
  struct Case {
    const char* name;
    const char* font;
    double degrees;
    double txtY;
    Box plate;
    Box text;
    double pivotY;
  };
  // Plate 100 x 40 with its corner at (10, 20).
  const Case cases[] = {
      {"lifted font, unturned", "A_Machine", 0, 0, {10, 20, 100, 40}, {10, 18, 100, 40}, 21},
      {"other font, text 5 lower", "ArimoBold", 0, 5, {10, 20, 100, 40}, {10, 25, 100, 40}, 22.5},
      {"lifted font, a quarter turn about the box centre",
       "A_Machine",
       90,
       0,
       {41, -9, 40, 100},
       {43, -9, 40, 100},
       21},
  };
  for (const auto& c : cases) {
    Game game;
    // Set before create, because the new caption is expected to carry the game's current font.
    game.currentFontFamily = c.font;
    auto button = std::make_shared<engine::Sprite>();
    auto caption = CustomCaption::create(10, 20, 100, 40, "PLAY", "green", c.degrees, 35, 0, c.txtY);
    button->addChild(caption);
    EXPECT_EQ(caption->name(), "customCaption");
    EXPECT_EQ(button->getChildByName("customCaption"), caption.get());
    EXPECT_DOUBLE_EQ(caption->pivotY(), c.pivotY) << c.name;
    EXPECT_DOUBLE_EQ(caption->pivotX(), 50) << c.name;
    expectBox(caption->getChildAt(0)->getBounds(button.get()), c.plate, std::string(c.name) + ": plate");
    expectBox(caption->txt->getBounds(button.get()), c.text, std::string(c.name) + ": text box");
    EXPECT_EQ(caption->txt->format().font, c.font);
    EXPECT_EQ(caption->txt->format().leading, -4);
  }
}

// Half the plate's size and centred: 80 x 60 gives 40 x 30 at ((80 - 40) / 2, (60 - 30) / 2) =
// (20, 15).
TEST_F(CustomCaptionTest, HighlightSitsCentredOnThePlate) {
  auto caption = CustomCaption::create(0, 0, 80, 60, "GO");
  const auto& highlight = caption->getChildAt(1);
  expectBox(highlight->getBounds(caption.get()), {20, 15, 40, 30}, "highlight");
  EXPECT_DOUBLE_EQ(highlight->alpha(), 0.6);
  EXPECT_EQ(std::dynamic_pointer_cast<engine::Quad>(highlight)->color(), 0xFFFFFFu);
  EXPECT_EQ(caption->getChildAt(2), caption->txt);
  EXPECT_TRUE(caption->txt->autoScale());
  EXPECT_TRUE(caption->txt->wordWrap());
}

// A name that is not known, such as "red", falls back to the green plate.
TEST_F(CustomCaptionTest, PlateColourByName) {
  struct Case {
    const char* color;
    std::uint32_t plate;
  };
  const Case cases[] = {{"green", 0x72E13F},     {"pink", 0xD445A4}, {"orange", 0xD48127}, {"blue", 0x2DC3C6},
                        {"whiteblue", 0x01CBA2}, {"", 0x72E13F},     {"red", 0x72E13F}};
  for (const auto& c : cases) {
    auto caption = CustomCaption::create(0, 0, 50, 20, "x", c.color);
    EXPECT_EQ(std::dynamic_pointer_cast<engine::Quad>(caption->getChildAt(0))->color(), c.plate) << c.color;
  }
}

/*
 * Builds a finished caption from three layers and places it so that it turns about its centre. The
 * colour name is looked up in a small table, the text gets the game's current font, and the box of
 * all layers sets the pivot.
 */
#include "game/CustomCaption.h"

#include "engine/display/Quad.h"
#include "game/Game.h"

#include <cmath>
#include <numbers>

namespace {

struct PlateColor {
  const char* name;
  std::uint32_t color;
};

constexpr PlateColor kPlateColors[] = {
    {"green", 0x72E13F}, {"pink", 0xD445A4}, {"orange", 0xD48127}, {"blue", 0x2DC3C6}, {"whiteblue", 0x01CBA2},
};

constexpr const char* kMachineFont = "A_Machine";

} // namespace

std::uint32_t CustomCaption::plateColor(const std::string& color) {
  for (const auto& c : kPlateColors)
    if (color == c.name)
      return c.color;
  // An unknown name falls back to the first row, so green must stay first.
  return kPlateColors[0].color;
}

std::shared_ptr<CustomCaption> CustomCaption::create(double X, double Y, double wid, double hei,
                                                     const std::string& text, const std::string& color, double degrees,
                                                     int txtSize, double txtX, double txtY) {
  auto caption = std::make_shared<CustomCaption>(Key{});
  // Without a game object the machine font is used, and the lift below then applies too.
  const std::string font = Game::inst ? Game::inst->currentFontFamily : kMachineFont;
  // This font's glyphs sit low in their line, so its text is lifted by 2.
  const double textTop = (font == kMachineFont ? -2 : 0) + txtY;

  engine::TextFormat format;
  format.font = font;
  format.size = txtSize;
  format.color = 0x000000;
  format.hAlign = engine::HAlign::Center;
  format.vAlign = engine::VAlign::Center;
  format.leading = -4;
  caption->txt = std::make_shared<engine::TextField>(wid, hei, text, format);
  caption->txt->setWordWrap(true);
  caption->txt->setAutoScale(true);
  caption->txt->setPosition(txtX, textTop);

  auto plate = std::make_shared<engine::Quad>(wid, hei, plateColor(color));
  plate->setFilters({engine::BlurFilter{5, 5}});
  auto highlight = std::make_shared<engine::Quad>(wid / 2, hei / 2, 0xFFFFFF);
  highlight->setPosition(wid / 4, hei / 4);
  highlight->setAlpha(0.6);
  highlight->setFilters({engine::BlurFilter{5, 5}});
  // Children draw in the order they are added, so the text must come last to stay above the
  // highlight.
  caption->addChild(plate);
  caption->addChild(highlight);
  caption->addChild(caption->txt);

  // The box of plate and text field (the field counting as its whole box, the blurs not at all).
  const double boxWidth = wid + std::abs(txtX);
  const double boxHeight = hei + std::abs(textTop);
  // Moving the pivot to the centre and the position by the same amount keeps the plate's corner at
  // (X, Y) before turning. With wid 200, txtX 10 and X 50, the box is 210 wide, the pivot 105 and
  // the position 155.
  caption->setPivotX(boxWidth / 2);
  caption->setPivotY(boxHeight / 2);
  caption->setPosition(X + boxWidth / 2, Y + boxHeight / 2);
  caption->setRotation(degrees * std::numbers::pi / 180);
  caption->setName("customCaption");
  return caption;
}

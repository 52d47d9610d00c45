/*
 * Checks where the overlay's tooltip and tutorial tip land, how they move in and what closing them
 * does. A test calls showTip or showTutorialTip, may read the sprite at once for its starting
 * pose, then runs frames and reads it again at rest. The tooltip's place is worked out from the
 * point, its own size and the side margin, while the tutorial tip comes to rest with its origin on
 * the point.
 */
#include "OverlayTesting.h"
#include "engine/display/Sprite.h"
#include "game/Main.h"

namespace {

using Tips = OverlayTest;

// The tooltip measures 200 x 159 at scale 1 with its arrow below (the texts' boxes reach 1.5 units past the
// bubble on either side; the arrow ends 14.5 units under its centre at 144.5).
constexpr double kTipWidth = 200;
constexpr double kTipHeight = 159;

TEST_F(Tips, TheTooltipStaysInsideTheScreenAtEverySideMargin) {
  struct Case {
    int screenWidth, screenHeight;
    double x, y;
    double left, top;
  };
  // Scaled to 600 units high, a 1920 x 1080 screen is 1066 2/3 units wide, 266 2/3 more than 800;
  // half of that, 133 1/3, lies on either side.
  const double margin = 400 * (1920.0 / 1080 - 800.0 / 600) / (800.0 / 600);
  // For example, x 790 gives 690, but 900 gives 800 and is held at 700. A y of 50 gives 50 - 159 -
  // 10 = -119 and is held at 0, while 800 gives 631 and is held at 520.5. With the margin, x 700
  // gives 733 1/3 and is held at 700.
  const Case cases[] = {
      // No side margin: the point less half the width, 10 units above the point, within 0 .. 800 - w/2.
      {800, 600, 400, 300, 300, 300 - kTipHeight - 10},
      {800, 600, 0, 300, 0, 131},
      {800, 600, 790, 300, 690, 131},
      {800, 600, 900, 300, 800 - kTipWidth / 2, 131},
      {800, 600, 400, 50, 300, 0},
      {800, 600, 400, 800, 300, 600 - kTipHeight / 2},
      // A margin of 133 1/3 moves the left edge right, but the right bound stays 800 - w/2.
      {1920, 1080, 0, 300, margin - kTipWidth / 2, 131},
      {1920, 1080, 400, 300, 400 + margin - kTipWidth / 2, 131},
      {1920, 1080, 700, 300, 800 - kTipWidth / 2, 131},
      {1920, 1080, -400, 300, 0, 131},
  };
  for (const Case& c : cases) {
    // The screen's size goes in through boot, so every row needs a boot of its own.
    boot(c.screenWidth, c.screenHeight);
    ui().showTip(true, "Title", "Text", c.x, c.y);
    engine::Sprite& tip = *ui()._tip_mc;
    // Read before any frame runs: the tip must already be placed above its goal and transparent,
    // or it would flash at full strength before moving in.
    EXPECT_NEAR(tip.y(), c.top - 30, 1e-9) << "it starts 30 units higher";
    EXPECT_EQ(tip.alpha(), 0);
    frames(0.5);
    EXPECT_NEAR(tip.x(), c.left, 1e-9) << c.screenWidth << " at " << c.x << ", " << c.y;
    EXPECT_NEAR(tip.y(), c.top, 1e-9) << c.screenWidth << " at " << c.x << ", " << c.y;
    EXPECT_EQ(tip.alpha(), 1);
    EXPECT_TRUE(onTop(tip));
  }
}

TEST_F(Tips, AScaledTooltipIsMeasuredAtItsSize) {
  ui().showTip(true, "Collect Reward", "Your Day 1 reward:", 580, 487, true, "left", 0.75);
  frames(0.5);
  engine::Sprite& tip = *ui()._tip_mc;
  // The size is read from the tip because the constants hold only at scale 1. The gap of 10 units
  // above the point is not scaled.
  const double w = tip.width();
  const double h = tip.height();
  EXPECT_LT(w, kTipWidth);
  EXPECT_NEAR(tip.x(), 580 - w / 2, 1e-6);
  EXPECT_NEAR(tip.y(), 487 - h - 10, 1e-6);
}

TEST_F(Tips, ArrowsTakeTheirPlaceAndAnUnknownPositionTheDefault) {
  struct Case {
    const char* position;
    double x, y;
    bool shown;
  };
  // The rows share one game, so their order matters: "middle" comes after "false" and must show
  // the arrow that the row before it hid.
  const Case cases[] = {{"bottom", 98.5, 144.5, true},
                        {"top", 98.5, -14.5, true},
                        {"left", -14.5, 65, true},
                        {"false", 98.5, 144.5, false},
                        {"middle", 98.5, 144.5, true}};
  for (const Case& c : cases) {
    ui().showTip(true, "T", "t", 400, 300, true, c.position);
    engine::DisplayObject& arrow = part(*ui()._tip_mc, "bg_mc/arrow");
    EXPECT_EQ(arrow.x(), c.x) << c.position;
    EXPECT_EQ(arrow.y(), c.y) << c.position;
    EXPECT_EQ(arrow.visible(), c.shown) << c.position;
  }
  // Here "bot-left" means the same as "bottom-left", and "false" hides the arrow at that same
  // place.
  const Case tutorial[] = {{"bottom-left", -110, 75, true}, {"bot-left", -110, 75, true},
                           {"bottom-right", 110, 75, true}, {"top-left", -110, -84, true},
                           {"top-right", 110, -84, true},   {"false", -110, 75, false}};
  for (const Case& c : tutorial) {
    ui().showTutorialTip(true, "T", "t", 400, 300, c.position);
    // The arrow is looked up by its exact name, which has one more r here than in the tooltip.
    engine::DisplayObject& arrow = part(*ui()._tutorial_tip_mc, "bg_mc/arrrow");
    EXPECT_EQ(arrow.x(), c.x) << c.position;
    EXPECT_EQ(arrow.y(), c.y) << c.position;
    EXPECT_EQ(arrow.visible(), c.shown) << c.position;
  }
}

TEST_F(Tips, ATapOnTheTooltipClosesItAndInTheBattleClearsTheManaPreview) {
  FakeScene& battle = enter("scenes::BattleScene");
  ui().showTip(false);
  EXPECT_TRUE(battle.selections.empty()) << "closing no tooltip leaves the preview";
  ui().showTip(true, "Skill", "Hits twice", 400, 400);
  frames(0.5);
  tap("tip_mc");
  EXPECT_FALSE(ui().showingTip);
  EXPECT_EQ(ui()._tip_mc->parent(), nullptr);
  // Comparing the whole list proves that the tap cleared the selection exactly once and that
  // showing the tooltip did not touch it.
  EXPECT_EQ(battle.selections, std::vector<bool>{false});
  ui().showTip(true, "Skill", "Hits twice", 400, 400);
  ui().showTip(false, "", "", 0, 0, false);
  EXPECT_EQ(battle.selections.size(), 1u) << "unSelectEnergyBtns false keeps the preview";
}

TEST_F(Tips, ASecondTutorialTipReplacesTheFirstAndEachPlaysTheSound) {
  const auto tutorialSounds = [this] {
    const auto played = sounds();
    return std::count_if(played.begin(), played.end(),
                         [](const std::string& s) { return s.find("tutorial") != std::string::npos; });
  };
  // Sounds may have been played before this point, so only the difference from this count is
  // checked.
  const auto before = tutorialSounds();
  ui().showTutorialTip(true, "one", "first", 200, 200);
  // Kept by value, because the member refers to the second tip after the next call.
  const auto first = ui()._tutorial_tip_mc;
  ui().showTutorialTip(true, "two", "second", 300, 300, "top-right", nullptr, 1.4);
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_EQ(tutorialSounds() - before, 2);
  engine::Sprite& tip = *ui()._tutorial_tip_mc;
  EXPECT_EQ(tip.y(), 250) << "it starts 50 units higher";
  // The tip grows as it falls: it starts at 1.15, which is 0.25 under the requested 1.4.
  EXPECT_NEAR(tip.scaleX(), 1.15, 1e-12);
  frames(0.6);
  EXPECT_EQ(tip.x(), 300);
  EXPECT_EQ(tip.y(), 300);
  EXPECT_NEAR(tip.scaleX(), 1.4, 1e-12);
  // A null parent in the call means the game itself. After closing, the same getter gives null.
  EXPECT_EQ(ui().returnTutorialTipParent(), &game());
  ui().showTutorialTip(false);
  EXPECT_EQ(ui().returnTutorialTipParent(), nullptr);
  EXPECT_FALSE(ui().showingTutorialTip);
}

TEST_F(Tips, ATutorialTipInACustomParentAddsTheMarginToo) {
  boot(1920, 1080);
  auto holder = std::make_shared<engine::Sprite>();
  game().addChild(holder);
  // The caller takes mX off 195 and the tip still lands at 195, so the call adds it back whichever
  // parent is given. No frame runs before the check, so x must be final when the call returns.
  ui().showTutorialTip(true, "tut_text", "tut_selectTournament", 195 - Main::inst->mX, 165, "top-left", holder.get(),
                       1.4);
  EXPECT_EQ(ui().returnTutorialTipParent(), holder.get());
  EXPECT_NEAR(ui()._tutorial_tip_mc->x(), 195, 1e-9);
}

} // namespace

/*
 * Checks the loading overlay: the timing of its three blinking dots, how a cycle ends once the
 * overlay is gone, and its place among the game's children. `showLoading(0)` puts the overlay up,
 * `showLoading(1)` takes it away, and a ratio between them only raises a house ad. The end of a
 * blink is seen through a trace line, counted from a value taken beforehand because start-up has
 * blinked too.
 */
#include "Scenario.h"
#include "engine/display/Sprite.h"

#include <gtest/gtest.h>

namespace {

class LoadingOverlay : public testing::Test {
protected:
  void SetUp() override {
    shell.boot();
    // Lets the blink cycle that was running when the overlay went finish.
    shell.driver.advance(1.5);
  }
  Game& game() { return shell.game(); }
  engine::DisplayObject* overlay() { return game().getChildByName("loading"); }
  // Valid only while the overlay is shown; with no overlay there is no container to look the dot
  // up in.
  double dot(const char* name) {
    return dynamic_cast<engine::DisplayObjectContainer*>(overlay())->getChildByName(name)->alpha();
  }

  Scenario shell;
};

} // namespace

TEST_F(LoadingOverlay, DotsBlinkInTurnOverAOneAndAHalfSecondCycle) {
  // Frames of 1/60 s: a dot lit by a call within a frame may already fade by up to one frame.
  constexpr double frameFade = 1.0 / 60 / 0.5;
  game().showLoading(0);
  ASSERT_NE(overlay(), nullptr);
  EXPECT_EQ(game().getChildIndex(overlay()), game().numChildren() - 1);
  EXPECT_EQ(dot("dot1"), 1);
  shell.driver.advance(0.4);
  // A dot fades from 1 to 0 in half a second, so after 0.4 s the first stands at 1 - 0.4 / 0.5 =
  // 0.2, just as the second lights up. The third follows at about 0.9 s.
  EXPECT_NEAR(dot("dot1"), 0.2, 1e-9);
  EXPECT_NEAR(dot("dot2"), 1, frameFade);
  EXPECT_EQ(dot("dot3"), 0);
  shell.driver.advance(0.5);
  EXPECT_EQ(dot("dot1"), 0);
  EXPECT_NEAR(dot("dot2"), 0.02, frameFade);
  EXPECT_NEAR(dot("dot3"), 1, frameFade);
  shell.driver.advance(0.5);
  EXPECT_GT(dot("dot1"), 0.9) << "the next cycle starts at 1.4 s";
  EXPECT_EQ(dot("dot2"), 0);
}

TEST_F(LoadingOverlay, RemovedOverlayEndsItsBlinkAtTheEndOfTheCycle) {
  const int before = shell.traced("stop loading ani");
  game().showLoading(0);
  shell.driver.frame(0.7);
  game().showLoading(1);
  EXPECT_EQ(overlay(), nullptr);
  // 0.7 + 0.69 = 1.39 s, just short of the cycle's end at 1.4 s, so nothing is traced yet although
  // the overlay has gone. The next 0.01 s completes the cycle.
  shell.driver.frame(0.69);
  EXPECT_EQ(shell.traced("stop loading ani"), before);
  shell.driver.frame(0.01);
  EXPECT_EQ(shell.traced("stop loading ani"), before + 1);
}

TEST_F(LoadingOverlay, ShowingAgainDuringABlinkStartsNoSecondCycle) {
  const int before = shell.traced("stop loading ani");
  game().showLoading(0);
  shell.driver.frame(0.2);
  game().showLoading(0);
  // The first dot stays dark because the running cycle is past the point where it lights that dot,
  // and the second call starts no new one.
  EXPECT_EQ(dot("dot1"), 0);
  game().showLoading(1);
  game().showLoading(0);
  shell.driver.frame(0.2);
  game().showLoading(1);
  shell.driver.advance(3);
  // Three calls showed the overlay, yet only one end of a cycle is traced: they all shared the
  // first blink.
  EXPECT_EQ(shell.traced("stop loading ani"), before + 1);
}

TEST_F(LoadingOverlay, OtherRatiosOnlyRaiseAShownHouseAd) {
  auto homeAds = std::make_shared<engine::Sprite>();
  homeAds->setName("homeAds_sp");
  game().addChild(homeAds);
  // Covers the house ad with another child, so that being on top afterwards can only come from
  // `showLoading` raising it.
  game().addChild(std::make_shared<engine::Sprite>());
  game().showLoading(0.5);
  EXPECT_EQ(overlay(), nullptr);
  EXPECT_EQ(game().getChildIndex(homeAds.get()), game().numChildren() - 1);

  game().showLoading(0);
  EXPECT_EQ(game().getChildIndex(homeAds.get()), game().numChildren() - 1) << "the house ad stays above the overlay";
  EXPECT_EQ(game().getChildIndex(overlay()), game().numChildren() - 2);
}

/*
 * Opens the real lab from the title and checks that the energy figure in its top bar follows a
 * battery used in the shop and the clock that runs below the maximum. The fixture sets the
 * tutorial flags before it taps play, then runs frames until the lab has its player and the
 * loading screen is gone, so the tests start on a finished scene.
 */
#include "OverlayTesting.h"
#include "scenes/WindowsScene.h"
#include "ui/Up.h"

namespace {

// The real lab, opened from the title on a record whose intro and tutorial fight are done.
class LabTopBar : public OverlayTest {
protected:
  void SetUp() override {
    boot();
    TutorialFlags& flags = game().gameVars.tutorial;
    flags.comix = true;
    flags.firstBattle = true;
    tap("play_bt");
    ASSERT_TRUE(framesUntil(
        title->driver, [this] { return lab() && lab()->_player && !title->driver.tryFind("loading"); }, "the lab"));
  }
  scenes::WindowsScene* lab() const { return dynamic_cast<scenes::WindowsScene*>(game().mCurrentScene.get()); }
};

TEST_F(LabTopBar, TheBatteryUsedFromTheBarShowsItsEnergyAtOnce) {
  Up& up = *lab()->up;
  EXPECT_EQ(text(*up.up_mc, "energy_txt"), "100/100");
  // Stock is set by hand so that the shop offers the use button.
  ui()._items.at("battery").num = 1;
  tap("battery_area");
  ASSERT_TRUE(ui()._shop_mc->visible());
  tap("shop_mc/use_btn");
  EXPECT_EQ(text(*up.up_mc, "energy_txt"), "200/100");
  // The bar stops at full scale: 200/100 would otherwise stretch it to 2.
  EXPECT_EQ(part(*up.up_mc, "bars/energy/bar").scaleX(), 1);
  EXPECT_TRUE(game().ads().bannerVisible()) << "no lab window hides the banner";
}

TEST_F(LabTopBar, TheEnergyClockCountsDownOnTheBar) {
  game().gameVars.energy = 40;
  lab()->updateUp();
  frames(3);
  const std::string shown = text(*lab()->up->up_mc, "energy_txt");
  // Searching backwards from position 0 is a test for a prefix; the time after the bracket is left
  // open because it moves.
  EXPECT_EQ(shown.rfind("40/100 (", 0), 0u) << shown;
}

} // namespace

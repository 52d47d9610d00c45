/*
 * Checks the bar with energy, coins and gems: its texts, its energy fill, the tap on its battery
 * area and the clock that refreshes it. The tests put values into gameVars, let setupUp or
 * updateEnegry carry them into the bar, and read the named parts back.
 */
#include "OverlayTesting.h"
#include "engine/display/Quad.h"
#include "engine/display/TextField.h"
#include "ui/Up.h"

namespace {

class TopBar : public OverlayTest {
protected:
  // The bar's art as the scenes' libraries draw it: the energy fill at "bars/energy/bar".
  std::shared_ptr<Up> makeUp() {
    // The art has no text fields, so the texts the tests read are there only after setupUp. The
    // part names must match, since the lookups go by path.
    auto art = std::make_shared<engine::Sprite>();
    art->setName("main_menu_up");
    auto bars = std::make_shared<engine::Sprite>();
    bars->setName("bars");
    auto energy = std::make_shared<engine::Sprite>();
    energy->setName("energy");
    auto bar = std::make_shared<engine::Quad>(150, 20, 0x40C040);
    bar->setName("bar");
    energy->addChild(bar);
    bars->addChild(energy);
    art->addChild(bars);
    auto up = std::make_shared<Up>();
    // setupUp works on up_mc, so the art has to be in place first.
    up->up_mc = art;
    up->setupUp();
    return up;
  }
  // The fill is the bar's horizontal scale, from 0 for empty to 1 for full.
  double fill(Up& up) const { return part(*up.up_mc, "bars/energy/bar").scaleX(); }
};

TEST_F(TopBar, TheEnergyTextShowsTheSecondsOnlyBelowTheMaximum) {
  struct Case {
    int energy, energyMax, seconds;
    const char* text;
    double fill;
  };
  // 85 of 120 fills 0.708 of the bar and 115 of 100 is held at 1. The seconds need both energy
  // below the maximum and a count above 0, so -1 and 0 leave them out.
  const Case cases[] = {
      {85, 120, 42, "85/120 (42)", 85.0 / 120},
      {115, 100, 42, "115/100", 1},
      {100, 100, 42, "100/100", 1},
      {85, 120, -1, "85/120", 85.0 / 120},
      {85, 120, 0, "85/120", 85.0 / 120},
      // A PvP entry may take energy below 0: the fill stays empty, the text shows the value.
      {-10, 100, 30, "-10/100 (30)", 0},
  };
  auto up = makeUp();
  for (const Case& c : cases) {
    game().gameVars.energy = c.energy;
    game().gameVars.energyMax = c.energyMax;
    up->updateEnegry(c.seconds);
    EXPECT_EQ(text(*up->up_mc, "energy_txt"), c.text);
    EXPECT_DOUBLE_EQ(fill(*up), c.fill) << c.text;
  }
}

TEST_F(TopBar, CoinsAndGemsAreWholeNumbersAtTheirPlaces) {
  // Set before makeUp, because no update follows: setupUp alone has to write these values.
  game().gameVars.money = 2500;
  game().gameVars.gems = {1, 22, 333, 4};
  auto up = makeUp();
  EXPECT_EQ(text(*up->up_mc, "money_txt"), "2500");
  const char* gems[] = {"1", "22", "333", "4"};
  for (int gem = 0; gem < 4; ++gem) {
    EXPECT_EQ(text(*up->up_mc, "gems_" + std::to_string(gem)), gems[gem]);
    // The gems stand 77 units apart, at 428, 505, 582 and 659.
    EXPECT_EQ(part(*up->up_mc, "gems_" + std::to_string(gem)).x(), 428 + 77 * gem);
  }
  EXPECT_EQ(text(*up->up_mc, "energy_txt"), "100/100");
}

TEST_F(TopBar, TheBatteryAreaOpensTheShopAtTheBattery) {
  FakeScene& map = enter("scenes::MapScene");
  auto up = makeUp();
  // The bar has to be in the scene shown for the tap to reach it.
  map.addChild(up);
  tap("battery_area");
  EXPECT_TRUE(ui()._shop_mc->visible());
  EXPECT_EQ(ui().showingShopCat, "lab");
  EXPECT_TRUE(visible(*ui()._shop_mc, "itemInfo"));
}

TEST_F(TopBar, TheEnergyClockRefreshesTheBarOfTheSceneShown) {
  FakeScene& mod = enter("scenes::WindowsModScene");
  // Below the maximum, so that there is a countdown to show.
  game().gameVars.energy = 50;
  frames(2.5);
  EXPECT_FALSE(mod.energySeconds.empty()) << "the mod lab's bar counts down like the others'";
}

} // namespace

#include "OverlayTesting.h"

namespace {

// The panels drawn headless at a side margin of 133, written where the build keeps screenshots for a look by eye.
class Screenshots : public OverlayTest {
protected:
  void SetUp() override { boot(1920, 1080); }
};

TEST_F(Screenshots, PauseMenu) {
  ui().showPause();
  frames(0.1);
  screenshot("overlay_pause_menu");
}

TEST_F(Screenshots, Shop) {
  enter("scenes::MapScene");
  game().gameVars.money = 2400;
  ui()._items.at("heal").num = 2;
  ui().showShop("battle", true, "heal");
  frames(0.6);
  screenshot("overlay_shop");
}

TEST_F(Screenshots, EnergyWindow) {
  enter("scenes::MapScene");
  ui().showEnergyWindow();
  frames(0.1);
  screenshot("overlay_energy_window");
}

TEST_F(Screenshots, DialogAndTooltip) {
  ui().showYesNo(true, "noenergy", "showShopBattery");
  ui().showTip(true, "Collect Reward", "Your Day 1 reward:\n+ 100 Coins\n", 700, 200);
  frames(0.6);
  screenshot("overlay_dialog");
}

} // namespace

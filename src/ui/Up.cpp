/*
 * Lays text fields and a touch area over bar art made elsewhere, then copies the game's record
 * into them. The fields are not kept as members but found again by child name, so the names given
 * in setupUp must match the ones updateUp and updateEnegry ask for. Setup therefore adds every
 * field before its first refresh, and later refreshes only rewrite texts and the scale of the
 * energy fill.
 */
#include "ui/Up.h"

#include "engine/display/Filter.h"
#include "engine/display/Quad.h"
#include "engine/display/TextField.h"
#include "game/Game.h"
#include "ui/PanelKit.h"
#include "ui/Ui.h"

#include <algorithm>
#include <numbers>
#include <string>
#include <utility>

using namespace panelkit;

namespace {

// The 10 by 10 size is only a start, since the field grows with its text in both directions.
std::shared_ptr<engine::TextField> barText(const std::string& name, double size, double x) {
  auto field = label({.width = 10, .height = 10, .font = "A_Machine", .size = size, .name = name});
  field->setAutoSize(engine::AutoSize::BothDirections);
  engine::DropShadowFilter shadow;
  shadow.distance = 1;
  shadow.angle = std::numbers::pi / 4;
  field->setFilters({shadow});
  field->setPosition(x, 25);
  return field;
}

} // namespace

// A child of that name that is not a text field makes the reference cast throw std::bad_cast.
engine::TextField& Up::field(const std::string& name) const {
  return dynamic_cast<engine::TextField&>(*up_mc->getChildByName(name));
}

// The art must be in place before setupUp, which adds it and hangs the fields on it.
std::shared_ptr<Up> Up::over(std::shared_ptr<engine::Sprite> art) {
  auto up = std::make_shared<Up>();
  up->setName("up");
  up->up_mc = std::move(art);
  up->setupUp();
  return up;
}

void Up::setupUp() {
  addChild(up_mc);
  up_mc->addChild(barText("energy_txt", 20, 80));
  up_mc->addChild(barText("money_txt", 25, 295));
  for (int gem = 0; gem < 4; ++gem)
    up_mc->addChild(barText("gems_" + std::to_string(gem), 25, 428 + 77 * gem));
  auto battery = touchArea(255, 55);
  battery->setName("battery_area");
  pressArea(*battery, [this] { gotoBatteryButtonTriggered(); });
  up_mc->addChild(battery);
  updateUp();
}

// Refreshing without a second count drops the countdown from the energy text until updateEnegry is
// next called with one.
void Up::updateUp() {
  const GameVars& vars = Game::inst->gameVars;
  for (int gem = 0; gem < 4; ++gem)
    field("gems_" + std::to_string(gem)).setText(std::to_string(vars.gems[gem]));
  field("money_txt").setText(std::to_string(vars.money));
  updateEnegry();
}

void Up::updateEnegry(int no) {
  const GameVars& vars = Game::inst->gameVars;
  const int energy = vars.energy;
  const int most = vars.energyMax;
  // Energy may pass its maximum (a battery, the video) or fall below 0 (a PvP entry); the fill stays within
  // the bar and the text shows the value.
  const double fill = most > 0 ? std::clamp(static_cast<double>(energy) / most, 0.0, 1.0) : 1.0;
  // Each step down the art is checked, so art without the fill still gets its text.
  if (auto* bars = dynamic_cast<engine::DisplayObjectContainer*>(up_mc->getChildByName("bars")))
    if (auto* bar = dynamic_cast<engine::DisplayObjectContainer*>(bars->getChildByName("energy")))
      if (auto* fillArt = bar->getChildByName("bar"))
        fillArt->setScaleX(fill);
  // With energy 7 of 20 and `no` 42 the text is "7/20 (42)"; at 20 of 20 it is "20/20".
  std::string text = std::to_string(energy) + "/" + std::to_string(most);
  if (no > 0 && energy < most)
    text += " (" + std::to_string(no) + ")";
  field("energy_txt").setText(text);
}

void Up::gotoBatteryButtonTriggered() {
  Game::inst->_ui->showShop("lab", true, "battery");
}

/*
 * Builds a modal offer with a close button and a tappable video area, and puts itself on screen at
 * the end of the constructor. Either tap removes it; the video tap first asks the game for the
 * energyAds video. No energy is credited here.
 */
#include "ui/EnergyWindow.h"

#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "game/Game.h"
#include "ui/PanelKit.h"
#include "utils/MovieCreator.h"
#include "zembra/display/Movie.h"

using namespace panelkit;

namespace {
constexpr std::uint32_t kGreen = 0x32B82D;
}

EnergyWindow::EnergyWindow(MovieCreator& movies) {
  window = modalPanel(movies, "energy_window", 150, 150, art_);
  window->setName("energyWindow_sp");
  pressButton(movieChild(*art_, "close"), [this] { onCloseEnergyWindow(); });
  auto cost = label({60, 26, Game::inst->currentFontFamily2, 18, "15"});
  cost->setName("ecost_txt");
  // This is a copy, so the new colour reaches the field only through setFormat.
  engine::TextFormat format = cost->format();
  format.color = kGreen;
  cost->setFormat(format);
  cost->setPosition(110, 235);
  art_->addChild(cost);
  // The video half has no pressed look of its own.
  auto area = touchArea(115, 167);
  // Spans y 60 to 227 in the art, ending just above the cost figure at 235.
  area->setName("video_area");
  area->setPosition(82, 60);
  pressArea(*area, [this] { onGoGetEnergy(); });
  art_->addChild(area);
  showOnTop(*window);
}

EnergyWindow::~EnergyWindow() {
  if (window->parent())
    window->removeFromParent(true);
}

void EnergyWindow::onGoGetEnergy() {
  Game::inst->doAds("energyAds");
  window->removeFromParent(true);
}

void EnergyWindow::onCloseEnergyWindow() {
  window->removeFromParent(true);
}

/*
 * Builds and shows two speech bubbles. The tooltip is assembled once in the constructor, and each
 * showing only replaces its texts, arrow, scale and place; the tutorial tip is discarded at each
 * call and built again when it is to be shown. Both take their arrow from a table row and fade in
 * by a tween on the Ui's clock, so the juggler must drop a bubble's tweens before it is removed or
 * shown again. What is on screen is recorded in the Ui's own fields, not here.
 */
#include "ui/Tips.h"

#include "engine/anim/Juggler.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "game/Game.h"
#include "game/Main.h"
#include "scenes/Scene.h"
#include "ui/PanelKit.h"
#include "ui/Ui.h"
#include "utils/MovieCreator.h"
#include "zembra/display/Movie.h"

#include <numbers>

using namespace panelkit;

namespace {

constexpr double kQuarterTurn = std::numbers::pi / 2;

// Where an arrow lies, in its bubble's own units, and how it is turned or mirrored.
struct ArrowPlace {
  const char* position;
  double x, y;
  // A scale of -1 mirrors the arrow along that axis, so one drawing serves opposite sides.
  double scaleX, scaleY;
  double rotation;
};

// The tooltip's arrow; "bottom" also stands for every value the table does not name.
constexpr ArrowPlace kTipArrows[] = {
    {"bottom", 98.5, 144.5, 1, 1, 0},
    {"top", 98.5, -14.5, 1, -1, 0},
    {"left", -14.5, 65, 1, 1, kQuarterTurn},
};

// The tutorial tip's arrow, drawn pointing from the bubble's bottom left corner; "bottom-left" stands for
// every value the table does not name.
constexpr ArrowPlace kTutorialArrows[] = {
    {"bottom-left", -110, 75, 1, 1, 0},
    {"bottom-right", 110, 75, -1, 1, 0},
    {"top-left", -110, -84, 1, -1, 0},
    {"top-right", 110, -84, -1, -1, 0},
};

// Row 0 is the fallback: "right" matches nothing in kTipArrows and gives the "bottom" place at
// 98.5, 144.5. The value "false" hides the arrow. Each property is written every time, because the
// tooltip's arrow is reused and would otherwise keep the last showing's mirroring or turn.
template <std::size_t N>
void placeArrow(engine::DisplayObject& arrow, const ArrowPlace (&table)[N], const std::string& position) {
  const ArrowPlace* place = &table[0];
  for (const ArrowPlace& row : table)
    if (position == row.position)
      place = &row;
  arrow.setVisible(position != "false");
  arrow.setPosition(place->x, place->y);
  arrow.setScaleX(place->scaleX);
  arrow.setScaleY(place->scaleY);
  arrow.setRotation(place->rotation);
}

std::shared_ptr<engine::TextField> tipText(double width, double height, double size, std::uint32_t color,
                                           engine::VAlign vAlign, double leading) {
  return label({.width = width,
                .height = height,
                .font = Game::inst->currentFontFamily,
                .size = size,
                .color = color,
                .vAlign = vAlign,
                .leading = leading,
                .autoScale = true});
}

} // namespace

Tips::Tips(Ui& ui, MovieCreator& movies) : ui_(ui), movies_(movies) {
  tip = std::make_shared<engine::Sprite>();
  tip->setName("tip_mc");
  bubble_ = movies.createMovie("tip_mc");
  bubble_->setName("bg_mc");
  bubble_->stop();
  tip->addChild(bubble_);
  title_ = tipText(200, 30, 20, 0xFFFFFF, engine::VAlign::Center, 0);
  title_->setName("title_txt");
  title_->setPosition(-1.5, 4);
  tip->addChild(title_);
  text_ = tipText(200, 100, 17, 0xFFFFFF, engine::VAlign::Top, -4);
  text_->setName("txt_txt");
  text_->setPosition(-1.5, 32);
  tip->addChild(text_);
  onRelease(*tip, [this] { onTipTriggered(); });
}

void Tips::showTip(bool show, const std::string& title, const std::string& txt, double x, double y,
                   bool unSelectEnergyBtns, const std::string& arrowPosition, double scale) {
  Game& game = *Game::inst;
  // Closing a tooltip that is not up returns early, so it leaves the battle's energy buttons as
  // they are.
  if (!show) {
    if (!ui_.showingTip)
      return;
    ui_.showingTip = false;
    ui_.clock().juggler().removeTweens(tip.get());
    tip->removeFromParent();
    if (game.currentShowingScene == "scenes::BattleScene" && unSelectEnergyBtns && game.mCurrentScene)
      game.mCurrentScene->selectEnergyBtns(false);
    return;
  }
  ui_.showingTip = true;
  tip->setScale(scale);
  placeArrow(*bubble_->getChildByName("arrow"), kTipArrows, arrowPosition);
  // Measured in the tip's own space, which leaves out its scale, hence the two multiplications
  // below.
  const engine::Rectangle bounds = tip->getBounds(tip.get());
  const double w = bounds.width * scale;
  const double h = bounds.height * scale;
  // Centres the bubble on x with its lower edge 10 above y: for y = 300 and h = 150, top is 140.
  // For y = 100 it would be -60 and is clamped to 0, and the arrow keeps its table place all the
  // same.
  double left = x - w / 2 + Main::margin();
  double top = y - h - 10;
  // The bounds leave the side margin out: on the right the bubble may pass the design area by half its width.
  if (left < 0)
    left = 0;
  else if (left > 800 - w / 2)
    left = 800 - w / 2;
  if (top < 0)
    top = 0;
  else if (top > 600 - h / 2)
    top = 600 - h / 2;
  // A tween left from an earlier showing would go on writing y and alpha against the new one.
  ui_.clock().juggler().removeTweens(tip.get());
  tip->setPosition(left, top - 30);
  tip->setAlpha(0);
  // The fields were made once, with the font of that moment, so the current one is set before the
  // texts.
  setFont(*title_, game.currentFontFamily);
  setFont(*text_, game.currentFontFamily);
  title_->setText(title);
  text_->setText(txt);
  showOnTop(*tip);
  engine::TweenProps props;
  props.alpha = 1;
  props.y = top;
  props.transition = engine::transitions::easeOutBack;
  ui_.clock().tween(tip, 0.3, props);
}

void Tips::onTipTriggered() {
  // Passing true makes a tap during battle also clear the energy button selection.
  showTip(false, "", "", 0, 0, true, "bottom", 1);
}

void Tips::showTutorialTip(bool show, const std::string& title, const std::string& txt, double x, double y,
                           const std::string& arrowPosition, engine::DisplayObjectContainer* customParent,
                           double scaleXY) {
  // Runs for showing and hiding alike, so at most one tutorial tip exists and hiding without one
  // does nothing.
  if (ui_._tutorial_tip_mc) {
    ui_.clock().juggler().removeTweens(ui_._tutorial_tip_mc.get());
    ui_._tutorial_tip_mc->removeFromParent(true);
    ui_._tutorial_tip_mc.reset();
    ui_.showingTutorialTip = false;
  }
  if (!show)
    return;
  playSound("tutorial");
  ui_.showingTutorialTip = true;
  auto tutorial = std::make_shared<engine::Sprite>();
  tutorial->setName("tutorial_tip_mc");
  auto bubble = movies_.createMovie("tutorial_tip_mc");
  bubble->setName("bg_mc");
  bubble->stop();
  // Spelled with three r's, unlike the tooltip's "arrow"; the result is dereferenced at once, so
  // it must match the child's name in the art.
  placeArrow(*bubble->getChildByName("arrrow"), kTutorialArrows, arrowPosition);
  tutorial->addChild(bubble);
  auto titleText = tipText(200, 30, 17, 0x000000, engine::VAlign::Center, 0);
  titleText->setName("title_txt");
  titleText->setPosition(-100, -68);
  titleText->setText(title);
  tutorial->addChild(titleText);
  auto bodyText = tipText(170, 100, 17, 0xFFFFFF, engine::VAlign::Center, -2);
  bodyText->setName("txt_txt");
  bodyText->setPosition(-85, -42);
  bodyText->setText(txt);
  tutorial->addChild(bodyText);
  // The margin is added also inside a custom parent: a caller whose parent already lies at x = mX passes x - mX.
  tutorial->setPosition(x + Main::margin(), y - 50);
  // Starts 0.25 below the final scale, whatever that is: 0.75 for 1, 0.55 for 0.8.
  tutorial->setScale(0.75 + (scaleXY - 1));
  tutorial->setAlpha(0);
  ui_._tutorial_tip_mc = tutorial;
  engine::DisplayObjectContainer& parent = customParent ? *customParent : *Game::inst;
  parent.addChild(tutorial);
  engine::TweenProps props;
  props.alpha = 1;
  props.y = y;
  props.scaleX = scaleXY;
  props.scaleY = scaleXY;
  props.transition = engine::transitions::easeOutBack;
  ui_.clock().tween(tutorial, 0.5, props);
  // The pause menu stays above a tip shown while it is open.
  if (ui_._pause_mc->visible())
    showOnTop(*ui_._pause_mc);
}

engine::DisplayObjectContainer* Tips::returnTutorialTipParent() const {
  return ui_._tutorial_tip_mc ? ui_._tutorial_tip_mc->parent() : nullptr;
}

void Tips::raiseTutorialTip() {
  // Adding the tip again to the container it is already in moves it to the front of the drawing
  // order.
  if (auto* parent = returnTutorialTipParent())
    parent->addChild(ui_._tutorial_tip_mc);
}

/*
 * Shared building blocks for windows: text fields, modal panels, touch handlers and short cuts to
 * the game's sounds and texts. A window usually gets its panel and art from modalPanel, finds
 * named children with movieChild, wires them with pressButton or pressArea, and calls showOnTop
 * when it is to appear. The helpers reach sounds, texts and the stage through Game's static
 * members, so those must be set up before they are used.
 */
#include "ui/PanelKit.h"

#include "engine/core/Random.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "game/Game.h"
#include "game/Main.h"
#include "sound/SoundManager.h"
#include "ui/PressPattern.h"
#include "utils/MovieCreator.h"
#include "zembra/display/Movie.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace panelkit {

namespace {
constexpr std::uint32_t kPlateColor = 0x070C17;
}

void playSound(const std::string& id) {
  Game::soundManager->playSound(id);
}

const std::string& text(const std::string& key) {
  return Game::inst->_txt->text(key);
}

char roomDigit(engine::Random& random) {
  // Scales the draw by nine and cuts the fraction: 0.5 gives floor(4.5) = 4, the character '4'.
  return static_cast<char>('0' + static_cast<int>(std::floor(random.next() * 9)));
}

std::string proposedRoomName(engine::Random& random) {
  std::string room = "room";
  // Takes two draws from the generator, one per digit: 0.5 then 0.12 gives room41.
  room += roomDigit(random);
  room += roomDigit(random);
  return room;
}

std::shared_ptr<engine::TextField> label(const LabelSpec& spec) {
  engine::TextFormat format;
  format.font = spec.font;
  format.size = spec.size;
  format.color = spec.color;
  format.bold = spec.bold;
  format.hAlign = spec.align;
  format.vAlign = spec.vAlign;
  format.leading = spec.leading;
  auto field = std::make_shared<engine::TextField>(spec.width, spec.height, spec.content, format);
  if (spec.autoScale)
    field->setAutoScale(true);
  if (!spec.name.empty())
    field->setName(spec.name);
  field->setPosition(spec.x, spec.y);
  // Lets taps through to whatever lies under the text, such as a touch area.
  field->setTouchable(false);
  return field;
}

void setFont(engine::TextField& field, const std::string& font) {
  // Changes a copy and sets it back whole, so size, colour and alignment are kept.
  engine::TextFormat format = field.format();
  format.font = font;
  field.setFormat(format);
}

std::shared_ptr<engine::Quad> touchArea(double width, double height) {
  auto area = std::make_shared<engine::Quad>(width, height);
  // Unseen, yet still there as a target for pressArea.
  area->setAlpha(0);
  return area;
}

zembra::Movie& movieChild(engine::DisplayObjectContainer& parent, const std::string& name) {
  auto* movie = dynamic_cast<zembra::Movie*>(parent.getChildByName(name));
  // The cast gives null both for a missing child and for one that is not a movie, so either ends
  // in this error.
  if (!movie)
    throw std::runtime_error("pauseShop: no movie '" + name + "' in '" + parent.name() + "'");
  return *movie;
}

std::shared_ptr<engine::Quad> modalPlate(double alpha) {
  // Widened by the margin on both sides: a margin of 50 makes it 900 wide.
  auto plate = std::make_shared<engine::Quad>(800 + 2 * Main::margin(), 600, kPlateColor);
  plate->setAlpha(alpha);
  return plate;
}

std::shared_ptr<engine::Sprite> modalPanel(MovieCreator& movies, const std::string& symbol, double x, double y,
                                           std::shared_ptr<zembra::Movie>& mc, double plateAlpha) {
  auto panel = std::make_shared<engine::Sprite>();
  panel->setName(symbol);
  auto plate = modalPlate(plateAlpha);
  plate->setName("plate");
  // Added before the art so that it lies behind it.
  panel->addChild(plate);
  // Also handed back through mc, so the caller can reach the art's children as soon as this
  // returns.
  mc = movies.createMovie(symbol);
  mc->setName("mc");
  mc->setPosition(Main::margin() + x, y);
  mc->stop();
  panel->addChild(mc);
  return panel;
}

void pressButton(zembra::Movie& button, std::function<void()> action, bool silent) {
  showButtonFrame(button, false);
  // A plain pointer, since the listener is stored on the button itself; a shared one would keep
  // the button alive for good.
  zembra::Movie* movie = &button;
  button.addEventListener(engine::Event::TOUCH, [movie, action = std::move(action), silent](engine::Event& e) {
    if (pressCompleted(e, *movie, [movie](bool tap) { showButtonFrame(*movie, tap); })) {
      if (!silent)
        playSound("click");
      // Runs last because the action may close the panel that holds the button.
      action();
    }
  });
}

// Like pressButton, but with no pressed frame to show and always with the click sound.
void pressArea(engine::DisplayObject& area, std::function<void()> action) {
  engine::DisplayObject* target = &area;
  area.addEventListener(engine::Event::TOUCH, [target, action = std::move(action)](engine::Event& e) {
    if (pressCompleted(e, *target)) {
      playSound("click");
      action();
    }
  });
}

void onRelease(engine::DisplayObject& object, std::function<void()> action) {
  engine::DisplayObject* target = &object;
  object.addEventListener(engine::Event::TOUCH, [target, action = std::move(action)](engine::Event& e) {
    // Acts on the release test alone, with neither sound nor frame change.
    if (releasedOn(e, *target))
      action();
  });
}

void showOnTop(engine::DisplayObject& panel) {
  // The panel must already be owned by a shared_ptr, or shared_from_this throws.
  Game::inst->addChild(panel.shared_from_this());
}

} // namespace panelkit

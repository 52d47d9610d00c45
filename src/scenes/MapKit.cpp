/*
 * Gives the map scene and its panels short helpers over Game's global state and the named children
 * of movies. The child lookups throw instead of returning null, so a caller can use the reference
 * straight away; code that expects a child to be absent at times should call getChildByName
 * itself. Game::inst must exist before the helpers that read text, language or tutorial flags are
 * called.
 */
#include "scenes/MapKit.h"

#include "engine/display/Filter.h"
#include "engine/display/TextField.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Platform.h"
#include "game/CustomCaption.h"
#include "game/Game.h"
#include "sound/SoundManager.h"
#include "ui/PressPattern.h"
#include "zembra/display/Movie.h"

#include <stdexcept>

namespace scenes::mapkit {

namespace {

constexpr std::uint32_t kGlow = 0x00CCFF;

} // namespace

bool onIos() {
  return engine::Engine::current()->services().platform.platformName() == "ios";
}

void playSound(const std::string& id) {
  Game::soundManager->playSound(id);
}

const std::string& text(const std::string& key) {
  return Game::inst->_txt->text(key);
}

const TutorialFlags& tutorial() {
  return Game::inst->gameVars.tutorial;
}

TutorialSteps tutorialSteps() {
  return TutorialSteps(Game::inst->gameVars.tutorial);
}

zembra::Movie& movieIn(const engine::DisplayObjectContainer& parent, std::string_view name) {
  // The cast also yields null for a child that is not a Movie, so a wrong type and a missing name
  // end in the same exception.
  auto* movie = dynamic_cast<zembra::Movie*>(parent.getChildByName(name));
  if (!movie)
    throw std::runtime_error("no movie " + std::string(name));
  return *movie;
}

engine::DisplayObject& childIn(const engine::DisplayObjectContainer& parent, std::string_view name) {
  auto* child = parent.getChildByName(name);
  if (!child)
    throw std::runtime_error("no child " + std::string(name));
  return *child;
}

void show(const engine::DisplayObjectContainer& parent, std::string_view name, bool visible) {
  childIn(parent, name).setVisible(visible);
}

engine::ColorMatrixFilter desaturated() {
  engine::ColorMatrixFilter filter;
  filter.adjustSaturation(-0.85);
  return filter;
}

void glow(engine::DisplayObject& object) {
  engine::GlowFilter filter;
  filter.color = kGlow;
  object.setFilters({filter});
}

void caption(zembra::Movie& button, const std::string& key, const std::string& color, double degrees) {
  if (Game::inst->gameVars.language == "eng")
    return;
  // The bounds are taken in the button's own space, since the caption becomes its child. The inset
  // of 10 on each side turns a 100 by 60 button into an 80 by 40 caption.
  const engine::Rectangle box = button.getBounds(&button);
  button.addChild(
      CustomCaption::create(box.x + 10, box.y + 10, box.width - 20, box.height - 20, text(key), color, degrees));
}

void onPress(zembra::Movie& button, std::function<void()> action) {
  // The listener is registered on the same button it refers to, so the reference is good whenever
  // it fires.
  button.addEventListener(engine::Event::TOUCH, [&button, action = std::move(action)](engine::Event& event) {
    if (pressCompleted(event, button, [&button](bool tap) { showButtonFrame(button, tap); }))
      action();
  });
}

} // namespace scenes::mapkit

/*
 * Loads one archive's library and then shows a plain screen with a title and a way back. The
 * constructor starts the load and returns; the screen is built only once the library arrives, and
 * the loading overlay stays up until then. Disposal works at either stage, before or after the
 * library is there.
 */
#include "scenes/PlaceholderScene.h"

#include "engine/assets/AssetManager.h"
#include "engine/core/MainLoop.h"
#include "engine/display/Quad.h"
#include "engine/display/TextField.h"
#include "engine/display/TouchEvent.h"
#include "game/Game.h"
#include "game/Main.h"
#include "zembra/display/Library.h"
#include "zembra/display/LibraryLoader.h"
#include "zembra/executor/Future.h"

#include <stdexcept>

namespace scenes {

namespace {

std::shared_ptr<engine::TextField> label(double width, double height, const std::string& text, double size) {
  engine::TextFormat format;
  format.font = "ArimoBold";
  format.size = size;
  format.color = 0xFFFFFF;
  auto field = std::make_shared<engine::TextField>(width, height, text, format);
  // Touches go past the text to what lies under it, such as the quad of the back button.
  field->setTouchable(false);
  return field;
}

} // namespace

PlaceholderScene::PlaceholderScene(std::string title, std::string archive)
    : _title(std::move(title)), _archive(std::move(archive)) {
  Game::inst->showLoading(0, "Loading...");
  const auto bytes = Game::assets->getByteArray(_archive);
  // Thrown to whoever constructs the scene, unlike later failures, which go to the load failure
  // dialog.
  if (!bytes)
    throw std::runtime_error("cannot load assets/" + _archive + ".zip");
  _future = zembra::LibraryLoader::loadBytes(*bytes);
  _future->succeeded().connect(setupStep("assets/" + _archive + ".zip", [this](const std::any& value) {
    _library = std::any_cast<std::shared_ptr<zembra::Library>>(value);
    build();
    Game::inst->showLoading(1);
  }));
  // Covers a library that fails to load; an exception while building the screen is caught by the
  // set-up step above.
  _future->failed().connect(_clock.guard(
      [this](const std::exception_ptr& error) { Game::inst->showLoadFailure("assets/" + _archive + ".zip", error); }));
}

void PlaceholderScene::build() {
  addChild(std::make_shared<engine::Quad>(800, 600, 0x1B2A3A));
  auto title = label(800, 80, _title, 40);
  title->setY(220);
  addChild(title);

  auto back = std::make_shared<engine::Sprite>();
  back->setName("back_bt");
  back->addChild(std::make_shared<engine::Quad>(200, 60, 0xE07B00));
  back->addChild(label(200, 60, "BACK", 28));
  back->setPosition(300, 400);
  addChild(back);
  // The listener holds the button by raw pointer, since a shared one would make the button keep
  // itself alive.
  back->addEventListener(engine::Event::TOUCH, [this, button = back.get()](engine::Event& event) {
    if (!static_cast<engine::TouchEvent&>(event).getTouch(*button, engine::TouchPhase::Ended))
      return;
    // The scene is disposed by the switch, so not from inside its own button's dispatch.
    engine::MainLoop::current().post(_clock.guard([] { Game::inst->closeScene(); }));
  });
}

void PlaceholderScene::dispose() {
  // Still null when the scene is left before the load has ended.
  if (_library) {
    _library->dispose();
    _library.reset();
  }
  Main::removeAsset(*Game::assets, _archive);
  Scene::dispose();
}

} // namespace scenes

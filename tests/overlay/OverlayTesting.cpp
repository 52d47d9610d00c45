#include "OverlayTesting.h"

#include "engine/display/TextField.h"
#include "game/Main.h"
#include "game/MainMenu.h"

void OverlayTest::boot(int screenWidth, int screenHeight) {
  scene.reset();
  title.reset();
  engine::DriverOptions options;
  options.screenWidth = screenWidth;
  options.screenHeight = screenHeight;
  title = std::make_unique<Scenario>(options);
  title->boot();
}

FakeScene& OverlayTest::enter(const std::string& name) {
  Game& shell = game();
  if (shell.mMainMenu)
    shell.mMainMenu->removeFromParent();
  scene = std::make_shared<FakeScene>();
  scene->setX(Main::inst->mX);
  shell.addChild(scene);
  shell.mCurrentScene = scene;
  shell.currentShowingScene = name;
  return *scene;
}

std::string OverlayTest::text(engine::DisplayObject& from, std::string_view path) const {
  return dynamic_cast<engine::TextField&>(part(from, path)).text();
}

bool OverlayTest::onTop(const engine::DisplayObject& object) const {
  return game().numChildren() > 0 && game().getChildAt(game().numChildren() - 1).get() == &object;
}

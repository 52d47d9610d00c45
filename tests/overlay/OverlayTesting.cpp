/*
 * Implements the fixture's ways into the game: starting it at a screen size, laying a fake scene
 * on its root, and reading texts and stacking order back. boot() has to come first, since the
 * other helpers reach the game through `title`; enter() then makes one scene object shared by the
 * game and the fixture.
 */
#include "OverlayTesting.h"

#include "engine/audio/RecordingBackend.h"
#include "engine/display/TextField.h"
#include "game/Main.h"
#include "game/MainMenu.h"
#include "model/SaveRecord.h"
#include "model/Base64.h"

#include <cstdlib>
#include <filesystem>

void OverlayTest::boot(int screenWidth, int screenHeight) {
  // A test may boot again after SetUp has done so once; the old scene and game are released before
  // the next game is built.
  scene.reset();
  title.reset();
  engine::DriverOptions options;
  options.screenWidth = screenWidth;
  options.screenHeight = screenHeight;
  title = std::make_unique<TitleGame>(options);
  title->boot();
}

FakeScene& OverlayTest::enter(const std::string& name) {
  Game& shell = game();
  if (shell.mMainMenu)
    shell.mMainMenu->removeFromParent();
  // The fixture keeps its own share of the scene, so the returned reference holds until the next
  // enter() or boot().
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
  // The last child of the root is drawn on top. The count is checked first, so an empty root gives
  // false instead of asking for index -1. Only a direct child of the root can match.
  return game().numChildren() > 0 && game().getChildAt(game().numChildren() - 1).get() == &object;
}

nlohmann::json OverlayTest::record() const {
  const auto slot = title->savedSlot();
  const auto entry = slot.find(SaveRecord::mainEntry);
  if (entry == slot.end())
    return nullptr;
  return nlohmann::json::parse(Base64::decode(entry->second));
}

std::vector<std::string> OverlayTest::sounds() const {
  std::vector<std::string> names;
  for (const auto& call : title->driver.sounds())
    if (call.kind == engine::RecordingBackend::Kind::Play)
      names.push_back(call.sound);
  return names;
}

void OverlayTest::screenshot(const std::string& name) {
  const char* assets = std::getenv("KORVAXA_ASSETS");
  ASSERT_NE(assets, nullptr);
  const auto folder = std::filesystem::path(assets).parent_path() / "screenshots";
  std::filesystem::create_directories(folder);
  title->driver.screenshot((folder / name).string());
}

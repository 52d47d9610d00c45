/*
 * Boots the game in the constructor and gives tests short ways to the open map and its parts. dot
 * and row go through map(), which is null unless the map is the current scene, so openMap has to
 * come first.
 */
#include "MapFixture.h"

#include "model/creatures/CreaturesManager.h"
#include "model/creatures/PlayableCreature.h"
#include "scenes/MapScene.h"
#include "zembra/display/Movie.h"

#include <filesystem>
#include <gtest/gtest.h>

MapGame::MapGame() {
  boot();
}

// Looked up on every call, so it follows a change of selectedChar.
PlayableCreature& MapGame::creature() const {
  return *dynamic_cast<PlayableCreature*>(CreaturesManager::inst->getInst(game().selectedChar));
}

scenes::MapScene* MapGame::map() const {
  return dynamic_cast<scenes::MapScene*>(game().mCurrentScene.get());
}

scenes::MapScene& MapGame::openMap() {
  game().showScene("scenes::MapScene");
  EXPECT_TRUE(framesUntil(
      driver, [this] { return map() && map()->map_mc; }, "the map's set-up"));
  return *map();
}

zembra::Movie& MapGame::dot(const std::string& name) const {
  auto* found = dynamic_cast<zembra::Movie*>(map()->map_mc->getChildByName(name));
  // A misspelt name fails with that name in the message.
  if (!found)
    throw std::runtime_error("no dot " + name);
  return *found;
}

zembra::Movie& MapGame::row(int index) const {
  return *dynamic_cast<zembra::Movie*>(map()->cupPanel->torn_mc->getChildByName("torn_it" + std::to_string(index)));
}

void MapGame::screenshot(const std::string& name) {
  const std::filesystem::path path = Scenario::screenshot(name);
  // A picture of 10000 bytes or less counts as empty.
  EXPECT_GT(std::filesystem::file_size(path), 10000u) << path;
}

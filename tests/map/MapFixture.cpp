#include "MapFixture.h"

#include "model/creatures/CreaturesManager.h"
#include "model/creatures/PlayableCreature.h"
#include "model/SaveRecord.h"
#include "scenes/MapScene.h"
#include "model/Base64.h"
#include "zembra/display/Movie.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

MapGame::MapGame() {
  main = std::make_unique<Main>(driver.services(), folder.path());
  runUntilTitle(driver);
}

MapGame::~MapGame() = default;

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
  if (!found)
    throw std::runtime_error("no dot " + name);
  return *found;
}

zembra::Movie& MapGame::row(int index) const {
  return *dynamic_cast<zembra::Movie*>(map()->torn_mc->getChildByName("torn_it" + std::to_string(index)));
}

nlohmann::json MapGame::savedRecord() {
  const auto entry = driver.platform().storage().get(SaveRecord::slot, SaveRecord::mainEntry);
  if (!entry)
    return nullptr;
  return nlohmann::json::parse(Base64::decode(*entry));
}

int MapGame::played(const std::string& sound) const {
  int count = 0;
  for (const auto& call : driver.sounds())
    count += call.kind == engine::RecordingBackend::Kind::Play && call.sound == sound + "_sfx";
  return count;
}

int MapGame::traced(const std::string& fragment) const {
  int count = 0;
  for (const std::string& line : driver.traceLines())
    count += line.find(fragment) != std::string::npos;
  return count;
}

void MapGame::screenshot(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(std::getenv("KORVAXA_ASSETS")).parent_path() / "screenshots";
  fs::create_directories(folder);
  const fs::path path = folder / (name + ".png");
  driver.screenshot(path.string());
  EXPECT_GT(fs::file_size(path), 10000u) << path;
  std::printf("screenshot: %s\n", path.c_str());
}

#pragma once

#include "Scenario.h"
#include "scenes/Scene.h"
#include "ui/Ui.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class TextField;
}

// A scene that only records what the overlay asks of it, standing in for the map, the labs and the battle.
class FakeScene : public scenes::Scene {
public:
  void updateUp() override { ++updateUps; }
  void updateEnegry(int no) override { energySeconds.push_back(no); }
  void useShopItem(const std::string& whatItem) override { usedItems.push_back(whatItem); }
  void selectEnergyBtns(bool select, int) override { selections.push_back(select); }
  bool isCupPanelOpen() const override { return tornOpen; }
  bool isGenesOpen() const override { return genesOpen; }
  bool isCharSelectOpen() const override { return charSelectOpen; }

  int updateUps = 0;
  std::vector<int> energySeconds;
  std::vector<std::string> usedItems;
  std::vector<bool> selections;
  bool tornOpen = false;
  bool genesOpen = false;
  bool charSelectOpen = false;
};

// The real game on the headless platform, booted to its title screen, with the overlay's panels at hand.
class OverlayTest : public ::testing::Test {
protected:
  // A screen of that size: 800 x 600 has no side margin, 1920 x 1080 one of 133 1/3.
  void boot(int screenWidth = 800, int screenHeight = 600);
  void SetUp() override { boot(); }

  Game& game() const { return title->game(); }
  Ui& ui() const { return *game()._ui; }
  // `scene` ("scenes::MapScene" ...) shown as a fake scene laid on the root, as the shell lays scenes.
  FakeScene& enter(const std::string& scene);
  void tap(std::string_view path) { title->tap(path); }
  void frames(double seconds) { title->frames(seconds); }
  // The object at a name path below `from`, shown or not.
  engine::DisplayObject& part(engine::DisplayObject& from, std::string_view path) const {
    return Scenario::below(from, path);
  }
  std::string text(engine::DisplayObject& from, std::string_view path) const;
  bool visible(engine::DisplayObject& from, std::string_view path) const { return part(from, path).visible(); }
  bool onTop(const engine::DisplayObject& object) const;
  // The decoded save record as last flushed.
  nlohmann::json record() const { return title->savedRecord(); }
  // Names of the sounds played so far.
  std::vector<std::string> sounds() const { return title->sounds(); }
  // Writes <build>/screenshots/<name>.png for a look by eye.
  void screenshot(const std::string& name) { title->screenshot(name); }

  std::unique_ptr<Scenario> title;
  std::shared_ptr<FakeScene> scene;
};

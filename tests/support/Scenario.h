#pragma once

#include "GameTesting.h"
#include "HeadlessGame.h"
#include "engine/core/MemoryStorage.h"
#include "engine/testing/Driver.h"
#include "game/Game.h"
#include "game/Main.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

// The real game on the headless driver with a private application folder, and what a scenario does to it and
// reads back from it: taps by name, frames, the decoded save record, the sounds played, the trace and
// screenshots.
class BattleEngine;
namespace scenes {
class WindowsScene;
}

class Scenario : public HeadlessGame {
public:
  using HeadlessGame::HeadlessGame;

  // Press, a frame, release, a frame.
  void tap(std::string_view path);
  void frames(double seconds) { driver.advance(seconds); }
  std::shared_ptr<engine::DisplayObject> find(std::string_view path) const { return driver.find(path); }
  // A name path below `from`, shown or not: each segment names an object somewhere below the previous one.
  static engine::DisplayObject& below(engine::DisplayObject& from, std::string_view path);
  // Marks the intro, the first fight and the lab's new-gene tip as done, taps PLAY and plays until the lab stands
  // loaded.
  testing::AssertionResult enterLabPastTutorials();
  // The lab when it is the current scene, else null.
  scenes::WindowsScene* lab() const;
  // The slot of the dearest skill the fighter can pay now (slot 0 when none costs more).
  static int dearestAffordableSkill(const BattleEngine& fight);

  engine::MemoryStorage& storage() { return driver.platform().storage(); }
  // The decoded main entry of the slot as last flushed, or null when nothing was saved.
  nlohmann::json savedRecord();
  // Names of the sounds played so far, in order.
  std::vector<std::string> sounds() const;
  // How often the sound effect `effect` ("click") was played.
  int played(std::string_view effect) const;
  // Trace lines that hold the fragment.
  int traced(std::string_view fragment) const;
  // Writes the current frame to <build>/screenshots/<name>.png and answers its path.
  std::filesystem::path screenshot(const std::string& name);
};

#pragma once

#include "GameTesting.h"
#include "HeadlessGame.h"
#include "engine/core/MemoryStorage.h"
#include "engine/testing/Driver.h"
#include "game/Game.h"
#include "game/Main.h"

#include <memory>
#include <string>
#include <string_view>

namespace zembra {
class Movie;
}

// The real game booted headless to its title screen, on a private application folder that links the generated
// assets.
class TitleGame : public HeadlessGame {
public:
  explicit TitleGame(engine::DriverOptions options = {}) : HeadlessGame(std::move(options)) {}

  // Press, a frame, release, a frame.
  void tap(std::string_view path);
  void frames(double seconds) { driver.advance(seconds); }
  std::shared_ptr<engine::DisplayObject> find(std::string_view path) const { return driver.find(path); }
  zembra::Movie& movie(std::string_view path) const;
  // A name path below `from`, shown or not: each segment names an object somewhere below the previous one.
  static engine::DisplayObject& below(engine::DisplayObject& from, std::string_view path);
  // The language of the save slot's decoded record as last flushed.
  std::string savedLanguage();
};

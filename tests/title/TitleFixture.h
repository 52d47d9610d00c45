#pragma once

#include "GameTesting.h"
#include "engine/core/MemoryStorage.h"
#include "engine/testing/Driver.h"
#include "game/Game.h"
#include "game/Main.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace zembra {
class Movie;
}

// The real game booted headless to its title screen, on a private application folder that links the generated
// assets.
class TitleGame {
public:
  explicit TitleGame(engine::DriverOptions options = {});
  ~TitleGame();

  // Starts the game on `saved` (the save slot's entries of an earlier run) and runs frames until the title
  // screen is shown.
  void boot(const engine::MemoryStorage::Entries& saved = {});
  Game& game() const { return *Game::inst; }
  // Press, a frame, release, a frame.
  void tap(std::string_view path);
  void frames(double seconds) { driver.advance(seconds); }
  std::shared_ptr<engine::DisplayObject> find(std::string_view path) const { return driver.find(path); }
  zembra::Movie& movie(std::string_view path) const;
  // A name path below `from`, shown or not: each segment names an object somewhere below the previous one.
  static engine::DisplayObject& below(engine::DisplayObject& from, std::string_view path);
  // The save slot as last flushed, and the language of its decoded record.
  engine::MemoryStorage::Entries savedSlot();
  std::string savedLanguage();

  engine::Driver driver;

private:
  AppFolder folder_;
  std::unique_ptr<Main> main_;
};

#pragma once

#include "engine/assets/AssetManager.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "game/Game.h"
#include "zembra/display/Library.h"
#include "zembra/display/Movie.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// A game root with the shared asset store over the generated assets and a main loop stepped by hand, so that
// creature libraries load from the real archives.
class LibraryFixture : public ::testing::Test {
protected:
  LibraryFixture() {
    engine::MainLoop::setCurrent(&loop);
    Game::assets = &assets;
  }
  ~LibraryFixture() override {
    game.reset();
    engine::MainLoop::setCurrent(nullptr);
  }

  // Turns the loop, a millisecond a turn, until `done` holds; false when it never does.
  bool settle(const std::function<bool()>& done, int maxTurns = 20000) {
    for (int turn = 0; turn < maxTurns && !done(); ++turn)
      loop.advance(0.001);
    return done();
  }
  // Turns the loop long enough for any load that was started to finish.
  void drain() {
    settle([] { return false; }, 3000);
  }

  bool hasBytes(const std::string& name) const { return assets.getByteArray(name) != nullptr; }

  static std::shared_ptr<zembra::Movie> childMovie(const zembra::Movie& parent, const std::string& name) {
    return std::dynamic_pointer_cast<zembra::Movie>(parent.childByName(name));
  }

  engine::TraceCapture trace;
  engine::MainLoop loop;
  engine::AssetManager assets{std::filesystem::path(std::getenv("KORVAXA_ASSETS")).parent_path(), 1, nullptr, loop};
  std::shared_ptr<Game> game = std::make_shared<Game>();
  engine::Random random;
};

/*
 * Loads the shared test assets on the first call by turning a private loop until the queue reports
 * a ratio of 1, then returns the same AssetManager on later calls.
 */
#pragma once

#include "engine/assets/AssetManager.h"
#include "engine/core/MainLoop.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fx {

// The generated sounds, particle configurations and textures, loaded once for the whole binary.
inline const engine::AssetManager& generatedAssets() {
  struct Loaded {
    // Declared before assets, which is built with it, so that it also outlives assets.
    engine::MainLoop loop;
    engine::AssetManager assets;
    Loaded() : assets(std::filesystem::path(std::getenv("KORVAXA_ASSETS")), 1, nullptr, loop) {
      assets.enqueue("audio");
      assets.enqueue("particals");
      bool done = false;
      assets.loadQueue([&](double ratio) { done = ratio >= 1; });
      for (int turn = 0; !done && turn < 100000; ++turn)
        loop.advance(0);
      if (!done)
        throw std::runtime_error("the generated assets did not load");
      // Frees the current-loop slot if this private loop holds it, so that tests do not pick it
      // up.
      if (&engine::MainLoop::current() == &loop)
        engine::MainLoop::setCurrent(nullptr);
    }
  };
  static const Loaded loaded;
  return loaded.assets;
}

} // namespace fx

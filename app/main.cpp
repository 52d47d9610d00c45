// The desktop game: an SDL window, the device, the speakers and the frame loop around the game's entry object.
#include "game/Main.h"

#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/MainLoop.h"
#include "engine/platform/Engine.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/platform/SdlWindow.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

namespace {

// A machine without a sound device still plays, silently.
engine::SdlMixerBackend openAudio(engine::MainLoop& loop) {
  try {
    return engine::SdlMixerBackend(loop);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s; playing without sound\n", e.what());
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    return engine::SdlMixerBackend(loop);
  }
}

// The folder that holds "assets/": KORVAXA_ASSETS names the assets folder itself; otherwise the build folder
// above the executable's.
std::filesystem::path applicationFolder() {
  if (const char* assets = std::getenv("KORVAXA_ASSETS"))
    return std::filesystem::path(assets).parent_path();
  char* base = SDL_GetBasePath();
  std::filesystem::path folder = base ? std::filesystem::path(base) : std::filesystem::current_path();
  SDL_free(base);
  return folder.parent_path().parent_path();
}

} // namespace

int main(int, char**) {
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return 1;
  }
  int status = 0;
  try {
    engine::MainLoop loop;
    engine::SdlPlatform platform(loop, "Korvaxa", "Korvaxa2");
    engine::SdlMixerBackend audio = openAudio(loop);
    // The window takes the display's proportions, but never narrower than 4:3: the game cuts off the right of
    // its design area on screens narrower than that, which a desktop window need not be.
    const engine::ScreenSize display = platform.screenSize();
    const int height = std::min(768, display.height * 85 / 100);
    const int width = std::max(height * 4 / 3, height * display.width / display.height);
    engine::SdlWindow window("Korvaxa 2", width, height);
    platform.useWindowSize({window.pixelWidth(), window.pixelHeight()});

    Main game({loop, platform, audio}, applicationFolder());
    engine::Engine& engine = game.engine();
    engine.setViewport(window.pixelWidth(), window.pixelHeight());

    engine::FrameLoop frames(engine, platform, window);
    while (!platform.exitRequested())
      frames.turn();
    status = platform.exitStatus();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    SDL_Quit();
    return 1;
  }
  SDL_Quit();
  return status;
}

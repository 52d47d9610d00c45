// The desktop game: an SDL window, the device, the speakers and the frame loop.
#include "DemoScene.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/MainLoop.h"
#include "engine/display/Fonts.h"
#include "engine/platform/Engine.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/platform/SdlWindow.h"

#include <SDL.h>
#include <cstdio>
#include <exception>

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

} // namespace

int main(int, char**) {
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return 1;
  }
  try {
    engine::MainLoop loop;
    engine::SdlPlatform platform(loop, "Korvaxa", "Korvaxa2");
    engine::SdlMixerBackend audio = openAudio(loop);
    engine::SdlWindow window("Korvaxa 2", 1024, 768);
    engine::Fonts::registerFamily("ArimoBold", "/usr/share/fonts/truetype/croscore/Arimo-Bold.ttf");

    engine::Engine engine({loop, platform, audio}, 800, 600, [] { return DemoScene::create(); });
    engine.setViewport(window.pixelWidth(), window.pixelHeight());
    engine.start();
    platform.deactivated.connect([&] { engine.stop(); });
    platform.activated.connect([&] { engine.start(); });

    Uint64 last = SDL_GetPerformanceCounter();
    while (!platform.exitRequested()) {
      const Uint64 now = SDL_GetPerformanceCounter();
      // A long stall (a dragged window) is taken as one ordinary frame, so nothing jumps.
      double seconds = static_cast<double>(now - last) / SDL_GetPerformanceFrequency();
      if (seconds > 0.25)
        seconds = 1.0 / 60;
      last = now;
      window.poll(engine);
      engine.frame(seconds);
      window.present(engine);
      if (!engine.started())
        SDL_Delay(50);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    SDL_Quit();
    return 1;
  }
  SDL_Quit();
  return 0;
}

#include "engine/platform/SdlWindow.h"

#include "engine/platform/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlEvents.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <stdexcept>

namespace engine {

SdlWindow::SdlWindow(const std::string& title, int width, int height, bool hidden) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                 SDL_WINDOW_ALLOW_HIGHDPI | (hidden ? SDL_WINDOW_HIDDEN : 0)));
  if (!window_)
    throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  showSoftwareFramesDirectly();
  sdl_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  if (!sdl_)
    sdl_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!sdl_)
    throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
  renderer_ = std::make_unique<Renderer>(sdl_.get());
  SDL_RendererInfo info;
  renderer_->copyRects = SDL_GetRendererInfo(sdl_.get(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  renderer_->releasePixels = true;
  // On SDL's software renderer the game's frames stretch their backgrounds, which a damaged rectangle cannot cut
  // exactly: drawn whole there.
  renderer_->partialRedraws = !renderer_->copyRects;
}

void SdlWindow::showSoftwareFramesDirectly() {
  // Otherwise SDL shows the frames of its software renderer through an OpenGL texture of the window's size, which
  // costs more than drawing them where GL is itself software (and holds a GL context besides); the application's
  // environment may still ask for it.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

SdlWindow::~SdlWindow() {
  // The video subsystem goes last, after everything drawn with it.
  renderer_.reset();
  sdl_.reset();
  window_.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int SdlWindow::pixelWidth() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_.get(), &w, &h);
  return w;
}

int SdlWindow::pixelHeight() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_.get(), &w, &h);
  return h;
}

const char* SdlWindow::rendererName() const {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(sdl_.get(), &info) == 0 ? info.name : "unknown";
}

void SdlWindow::poll(Engine& engine) {
  Stage& stage = engine.stage();
  int windowW = 1, windowH = 1;
  SDL_GetWindowSize(window_.get(), &windowW, &windowH);
  const auto toStage = [&](int x, int y) {
    return std::pair{x * stage.stageWidth() / windowW, y * stage.stageHeight() / windowH};
  };
  // Only the window's own events: the keyboard and text input between them belong to the platform.
  const auto ranges = {SdlEventRange{SDL_WINDOWEVENT, SDL_WINDOWEVENT}, SdlEventRange{SDL_MOUSEMOTION, SDL_MOUSEWHEEL},
                       SdlEventRange{SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET}};
  takeSdlEvents(ranges, [&](const SDL_Event& event) {
    switch (event.type) {
    case SDL_RENDER_TARGETS_RESET:
      renderer_->invalidate();
      break;
    case SDL_RENDER_DEVICE_RESET:
      renderer_->deviceReset();
      break;
    case SDL_WINDOWEVENT:
      // What the window showed may be gone: it is drawn again.
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN)
        renderer_->invalidate();
      if (event.window.event == SDL_WINDOWEVENT_MINIMIZED)
        engine.services().platform.deactivated.emit();
      else if (event.window.event == SDL_WINDOWEVENT_RESTORED)
        engine.services().platform.activated.emit();
      else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        engine.setViewport(pixelWidth(), pixelHeight());
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) {
        auto [x, y] = toStage(event.button.x, event.button.y);
        pressed_ = true;
        stage.touchBegan(0, x, y);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && pressed_) {
        auto [x, y] = toStage(event.button.x, event.button.y);
        pressed_ = false;
        stage.touchEnded(0, x, y);
      }
      break;
    case SDL_MOUSEMOTION: {
      auto [x, y] = toStage(event.motion.x, event.motion.y);
      if (pressed_)
        stage.touchMoved(0, x, y);
      else
        stage.hover(x, y);
      break;
    }
    case SDL_MOUSEWHEEL: {
      auto [x, y] = toStage(event.wheel.mouseX, event.wheel.mouseY);
      const float steps =
          event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY : event.wheel.preciseY;
      stage.wheel(x, y, steps);
      break;
    }
    default:
      break;
    }
  });
}

bool SdlWindow::present(Engine& engine) {
  if (!engine.render(*renderer_))
    return false;
  SDL_RenderPresent(sdl_.get());
  return true;
}

} // namespace engine

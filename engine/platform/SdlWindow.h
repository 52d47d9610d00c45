#pragma once

#include "engine/display/SdlOwned.h"

#include <memory>
#include <string>

namespace engine {

class Engine;
class Renderer;

// The desktop window: an SDL window of a fixed size (the game lays its stage out once, for its screen) with its
// renderer. It turns the mouse into touch 0 (hovering between presses), its wheel into wheel events on the stage,
// and minimising and restoring into deactivation and activation. A frame that would show what the window shows
// already is not drawn again.
class SdlWindow {
public:
  // Throws std::runtime_error with SDL's reason when no window can be opened (no display). A hidden window draws
  // as a shown one does, for benchmarks.
  SdlWindow(const std::string& title, int width, int height, bool hidden = false);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  int pixelWidth() const;
  int pixelHeight() const;
  // The SDL renderer drawing it ("opengl", "software", ...).
  const char* rendererName() const;
  // What draws the window's frames (for benchmarks: what a frame cost, how it is drawn).
  Renderer& renderer() { return *renderer_; }

  // Takes the pointer and window events from SDL's queue and hands them to the engine's stage; the keyboard's
  // and the application's stay queued for the platform.
  void poll(Engine& engine);
  // Draws the engine's frame and shows it, when anything shown changed since the last one; returns whether it did.
  bool present(Engine& engine);
  // Has a window drawn by SDL's software renderer show its frames through the display's own framebuffer (X11's
  // shared memory) rather than through an OpenGL texture. Called before the renderer is made.
  static void showSoftwareFramesDirectly();

private:
  // Declared in the order they are made, so that each is released before what it draws on.
  SdlOwned<SDL_Window> window_;
  SdlOwned<SDL_Renderer> sdl_;
  std::unique_ptr<Renderer> renderer_;
  bool pressed_ = false;
};

} // namespace engine

#pragma once

#include "engine/display/SdlOwned.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// A headless frame buffer: an RGBA surface drawn by SDL's software renderer.
class SoftwareTarget {
public:
  SoftwareTarget(int width, int height);
  SoftwareTarget(const SoftwareTarget&) = delete;
  SoftwareTarget& operator=(const SoftwareTarget&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  Renderer& renderer() { return *renderer_; }
  SDL_Renderer* sdlRenderer() const { return sdl_.get(); }
  void render(Stage& stage);
  // 0xRRGGBBAA of the last frame; throws std::out_of_range outside it.
  std::uint32_t pixel(int x, int y);
  // Throws std::runtime_error with SDL's reason when the file cannot be written.
  void savePNG(const std::string& path);

private:
  int width_;
  int height_;
  // Declared in the order they are made, so that each is released before what it draws on.
  SdlOwned<SDL_Surface> surface_;
  SdlOwned<SDL_Renderer> sdl_;
  std::unique_ptr<Renderer> renderer_;
};

} // namespace engine

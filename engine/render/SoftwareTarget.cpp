/*
 * Renders a stage into a surface in memory and reads the result back as single pixels or a PNG
 * file. Drawing calls are flushed before the surface is read, since SDL may still hold them
 * queued.
 */
#include "engine/render/SoftwareTarget.h"

#include <SDL.h>
#include <SDL_image.h>
#include <stdexcept>
#include <string>

namespace engine {

SoftwareTarget::SoftwareTarget(int width, int height) : width_(width), height_(height) {
  surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface_)
    throw std::runtime_error(SDL_GetError());
  sdl_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
  if (!sdl_)
    throw std::runtime_error(SDL_GetError());
  renderer_ = std::make_unique<Renderer>(sdl_.get(), surface_->format->format);
}

void SoftwareTarget::render(Stage& stage) {
  renderer_->render(stage);
  SDL_RenderFlush(sdl_.get());
}

std::uint32_t SoftwareTarget::pixel(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    throw std::out_of_range("Pixel outside the frame");
  SDL_RenderFlush(sdl_.get());
  // Rows lie pitch bytes apart, which may be more than width times 4.
  const auto* p = static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::size_t>(y) * surface_->pitch +
                  static_cast<std::size_t>(x) * 4;
  // RGBA32 fixes the byte order on every platform, so bytes 12 34 56 78 give 0x12345678.
  return static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

void SoftwareTarget::savePNG(const std::string& path) {
  SDL_RenderFlush(sdl_.get());
  if (IMG_SavePNG(surface_.get(), path.c_str()) != 0)
    throw std::runtime_error(IMG_GetError());
}

} // namespace engine

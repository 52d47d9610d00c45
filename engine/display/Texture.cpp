#include "engine/display/Texture.h"

#include "engine/display/SdlOwned.h"

#include <SDL.h>
#include <SDL_image.h>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

std::uint64_t nextTextureId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

std::atomic<std::uint64_t> textureEndings{0};

} // namespace

TextureData::~TextureData() {
  ++textureEndings;
}

std::uint64_t TextureData::endings() {
  return textureEndings;
}

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::vector<std::uint8_t> rgba, double scale) {
  if (width <= 0 || height <= 0 || scale <= 0)
    throw std::invalid_argument("Texture size must be positive");
  if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    throw std::invalid_argument("Texture pixels do not match its size");
  auto data = std::make_shared<TextureData>();
  data->width = width;
  data->height = height;
  data->rgba = std::move(rgba);
  data->opaque = true;
  for (std::size_t i = 3; i < data->rgba.size() && data->opaque; i += 4)
    data->opaque = data->rgba[i] == 255;
  data->id = nextTextureId();
  auto texture = std::make_shared<Texture>();
  texture->data_ = std::move(data);
  texture->region_ = {0, 0, static_cast<double>(width), static_cast<double>(height)};
  texture->scale_ = scale;
  return texture;
}

std::vector<std::uint8_t> Texture::decode(std::span<const std::uint8_t> bytes, int& width, int& height) {
  if (bytes.empty())
    throw std::runtime_error("Texture data is empty");
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw)
    throw std::runtime_error(SDL_GetError());
  const SdlOwned<SDL_Surface> decoded{IMG_Load_RW(rw, 1)};
  if (!decoded)
    throw std::runtime_error(IMG_GetError());
  const SdlOwned<SDL_Surface> converted{SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0)};
  if (!converted)
    throw std::runtime_error(SDL_GetError());
  width = converted->w;
  height = converted->h;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  SDL_LockSurface(converted.get());
  for (int row = 0; row < height; ++row)
    std::memcpy(rgba.data() + static_cast<std::size_t>(row) * width * 4,
                static_cast<const std::uint8_t*>(converted->pixels) + static_cast<std::size_t>(row) * converted->pitch,
                static_cast<std::size_t>(width) * 4);
  SDL_UnlockSurface(converted.get());
  return rgba;
}

std::shared_ptr<Texture> Texture::fromEncoded(std::vector<std::uint8_t> bytes, double scale) {
  int w = 0, h = 0;
  auto rgba = decode(bytes, w, h);
  auto texture = fromPixels(w, h, std::move(rgba), scale);
  texture->data_->reload = [encoded = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))] {
    int w = 0, h = 0;
    return decode(*encoded, w, h);
  };
  return texture;
}

std::shared_ptr<Texture> Texture::fromTexture(const std::shared_ptr<Texture>& parent, Rectangle region,
                                              std::optional<Rectangle> frame) {
  if (!parent)
    throw std::invalid_argument("Sub-texture needs a parent texture");
  if (region.width < 0 || region.height < 0 || region.x < 0 || region.y < 0)
    throw std::invalid_argument("Sub-texture region is negative");
  const double s = parent->scale_;
  // Half a pixel of slack: atlas packers round their coordinates.
  if ((region.x + region.width) * s > parent->region_.width + 0.5 ||
      (region.y + region.height) * s > parent->region_.height + 0.5)
    throw std::invalid_argument("Sub-texture region lies outside its parent");
  auto texture = std::make_shared<Texture>();
  texture->data_ = parent->data_;
  texture->scale_ = s;
  texture->region_ = {parent->region_.x + region.x * s, parent->region_.y + region.y * s, region.width * s,
                      region.height * s};
  texture->frame_ = frame;
  return texture;
}

double Texture::width() const {
  return frame_ ? frame_->width : region_.width / scale_;
}

double Texture::height() const {
  return frame_ ? frame_->height : region_.height / scale_;
}

void Texture::dispose() {
  if (!data_)
    return;
  if (!data_->released)
    ++textureEndings;
  data_->released = true;
  data_->rgba.clear();
  data_->rgba.shrink_to_fit();
}

} // namespace engine

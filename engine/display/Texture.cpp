/*
 * Makes textures from pixels or from encoded pictures and cuts sub-textures out of them. Whole
 * textures go through root, which gives their pixel data a new id; a sub-texture shares its
 * parent's data and only marks a region in it. Encoded pictures are decoded at once or later
 * through reload, and either way the encoded bytes stay with the data so that decodePixels can
 * produce the pixels again. Regions are kept in pixels, while callers give and get sizes in units,
 * which are pixels divided by the scale.
 */
#include "engine/display/Texture.h"

#include "engine/core/Trace.h"
#include "engine/display/SdlOwned.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <atomic>
#include <fmt/format.h>
#include <iterator>
#include <optional>
#include <png.h>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

namespace {

std::uint64_t nextTextureId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

// Rises at each release and each destruction, so data that is released and later destroyed counts
// twice. It tells that some data has ended, not how many.
std::atomic<std::uint64_t> textureEndings{0};

// Larger than any texture a graphics device takes.
constexpr std::uint32_t kMaxSide = 16384;

bool allOpaque(const std::vector<std::uint8_t>& rgba) {
  for (std::size_t i = 3; i < rgba.size(); i += 4)
    if (rgba[i] != 255)
      return false;
  return true;
}

// The caller must check that the bytes are there: 01 2C read with length 2 gives 1 * 256 + 44 =
// 300.
std::uint32_t bigEndian(std::span<const std::uint8_t> bytes, std::size_t at, int length) {
  std::uint32_t value = 0;
  for (int i = 0; i < length; ++i)
    value = value << 8 | bytes[at + i];
  return value;
}

// The size in a PNG's header chunk, or in a JPEG's start-of-frame segment (found by walking the segments).
bool headerSize(std::span<const std::uint8_t> bytes, std::uint32_t& width, std::uint32_t& height) {
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  if (bytes.size() >= 24 && std::equal(std::begin(kPng), std::end(kPng), bytes.begin())) {
    width = bigEndian(bytes, 16, 4);
    height = bigEndian(bytes, 20, 4);
    return true;
  }
  if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
    return false;
  std::size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != 0xFF)
      return false;
    const std::uint8_t marker = bytes[at + 1];
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
      at += 2;
      continue;
    }
    // The length counts its own two bytes but not the marker, so the next segment starts 2 +
    // length further on: from 2 with length 16 to 20.
    const std::size_t length = bigEndian(bytes, at + 2, 2);
    // Start of frame: every 0xCn but the Huffman (C4), arithmetic-coding (CC) and reserved (C8) tables.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      if (length < 7 || at + 9 > bytes.size())
        return false;
      // The size sits behind one byte of sample precision, height before width.
      height = bigEndian(bytes, at + 5, 2);
      width = bigEndian(bytes, at + 7, 2);
      return true;
    }
    // Once the scan data starts, the walk cannot go on by lengths; a length below 2 cannot even
    // cover its own bytes.
    if (marker == 0xDA || length < 2)
      return false;
    at += 2 + length;
  }
  return false;
}

// An 8-bit PNG without colour-space chunks, decoded by libpng straight into the pixels returned, with no decoder's
// copy beside them while a large atlas is decoded. None for any other picture: the general decoder ignores a gamma
// or colour profile that libpng's reader would apply, and strips 16 bits its own way.
std::optional<std::vector<std::uint8_t>> decodePlainPng(std::span<const std::uint8_t> bytes, int& width, int& height) {
  std::uint32_t w = 0, h = 0;
  // The signature and the header chunk take 8 + 25 = 33 bytes, and byte 24 is the bit depth.
  if (bytes.size() < 33 || bytes[0] != 0x89 || !headerSize(bytes, w, h) || bytes[24] != 8 || w > kMaxSide ||
      h > kMaxSide)
    return std::nullopt;
  // Colour chunks come before IDAT by the PNG standard, so the walk can end there. A chunk is 12
  // bytes plus its data: the header chunk with 13 leads from 8 to 33.
  for (std::size_t at = 8; at + 8 <= bytes.size();) {
    const std::string_view type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
    if (type == "IDAT")
      break;
    if (type == "gAMA" || type == "sRGB" || type == "iCCP" || type == "cHRM")
      return std::nullopt;
    at += 12 + std::size_t{bigEndian(bytes, at, 4)};
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    return std::nullopt;
  // The format must be set before the buffer is sized, as PNG_IMAGE_SIZE depends on it.
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return rgba;
}

} // namespace

TextureData::~TextureData() {
  ++textureEndings;
}

std::uint64_t TextureData::endings() {
  return textureEndings;
}

// Runs the reload and checks the result against the size already promised, so 64 x 32 must give
// 8192 bytes. A failure is traced, not thrown: the caller gets an empty vector and the data counts
// as released.
std::vector<std::uint8_t> TextureData::decodePixels() const {
  std::string failure;
  try {
    std::vector<std::uint8_t> pixels = reload();
    if (pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
      opaque = allOpaque(pixels);
      return pixels;
    }
    failure = "the pixels do not match the size in the header";
  } catch (const std::exception& e) {
    failure = e.what();
  }
  trace("Texture decode failed: " + failure);
  // Released, so that no frame tries again.
  if (!released)
    ++textureEndings;
  released = true;
  return {};
}

// The region covers the whole picture in pixels; sub-textures measure from it.
std::shared_ptr<Texture> Texture::root(std::shared_ptr<TextureData> data, double scale) {
  data->id = nextTextureId();
  auto texture = std::make_shared<Texture>();
  texture->region_ = {0, 0, static_cast<double>(data->width), static_cast<double>(data->height)};
  texture->data_ = std::move(data);
  texture->scale_ = scale;
  return texture;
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
  data->opaque = allOpaque(data->rgba);
  return root(std::move(data), scale);
}

// Reads only the header, and sets the results only when the size is usable.
void Texture::readSize(std::span<const std::uint8_t> bytes, int& width, int& height) {
  std::uint32_t w = 0, h = 0;
  if (!headerSize(bytes, w, h))
    throw std::runtime_error("Not a PNG or JPEG picture");
  if (w == 0 || h == 0)
    throw std::runtime_error("Image of no pixels");
  if (w > kMaxSide || h > kMaxSide)
    throw std::runtime_error(fmt::format("Image of {} x {} pixels is larger than {} a side", w, h, kMaxSide));
  width = static_cast<int>(w);
  height = static_cast<int>(h);
}

std::vector<std::uint8_t> Texture::decode(std::span<const std::uint8_t> bytes, int& width, int& height) {
  if (bytes.empty())
    throw std::runtime_error("Texture data is empty");
  // When the direct way declines or fails, SDL_image gets its try.
  if (auto plain = decodePlainPng(bytes, width, height))
    return std::move(*plain);
  // The stream reads `bytes` in place, and the 1 passed to IMG_Load_RW makes it close the stream,
  // on failure too.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw)
    throw std::runtime_error(SDL_GetError());
  const SdlOwned<SDL_Surface> decoded{IMG_Load_RW(rw, 1)};
  if (!decoded)
    throw std::runtime_error(IMG_GetError());
  // A PNG with alpha comes out in these very bytes and a JPEG's are widened here: no converted copy of a large
  // picture on the way.
  const Uint32 format = decoded->format->format;
  SdlOwned<SDL_Surface> converted;
  if (format != SDL_PIXELFORMAT_RGBA32 && format != SDL_PIXELFORMAT_RGB24) {
    converted.reset(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!converted)
      throw std::runtime_error(SDL_GetError());
  }
  SDL_Surface* const surface = converted ? converted.get() : decoded.get();
  const bool widen = !converted && format == SDL_PIXELFORMAT_RGB24;
  width = surface->w;
  height = surface->h;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  // Filled row by row rather than zeroed first: one pass over the pixels, not two.
  std::vector<std::uint8_t> rgba;
  rgba.reserve(rowBytes * height);
  SDL_LockSurface(surface);
  for (int row = 0; row < height; ++row) {
    // Rows are found by the pitch, which may be wider than the pixels; the result has no such gap.
    const auto* line =
        static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(row) * surface->pitch;
    if (!widen) {
      rgba.insert(rgba.end(), line, line + rowBytes);
      continue;
    }
    for (const auto* pixel = line; pixel != line + static_cast<std::size_t>(width) * 3; pixel += 3) {
      rgba.insert(rgba.end(), pixel, pixel + 3);
      rgba.push_back(255);
    }
  }
  SDL_UnlockSurface(surface);
  return rgba;
}

namespace {

// The returned function shares ownership of the encoded bytes, so they live as long as it does.
std::function<std::vector<std::uint8_t>()> decoderOf(std::shared_ptr<const std::vector<std::uint8_t>> encoded) {
  return [encoded = std::move(encoded)] {
    int w = 0, h = 0;
    return Texture::decode(*encoded, w, h);
  };
}

} // namespace

std::shared_ptr<Texture> Texture::fromEncoded(std::vector<std::uint8_t> bytes, double scale) {
  int w = 0, h = 0;
  auto rgba = decode(bytes, w, h);
  auto texture = fromPixels(w, h, std::move(rgba), scale);
  // The bytes are moved away only here, after decode has read them.
  texture->data_->reload = decoderOf(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)));
  return texture;
}

std::shared_ptr<Texture> Texture::fromEncodedOnFirstUse(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                        double scale) {
  if (!bytes)
    throw std::invalid_argument("Texture needs its bytes");
  if (scale <= 0)
    throw std::invalid_argument("Texture size must be positive");
  auto data = std::make_shared<TextureData>();
  // Only the header is read now, and before `bytes` is moved into the decoder. The size is known
  // from here on, but there are no pixels until reload runs.
  readSize(*bytes, data->width, data->height);
  data->reload = decoderOf(std::move(bytes));
  return root(std::move(data), scale);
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
  // The region is relative to the parent and in units: with scale 2 and the parent at pixel 100, x
  // = 10 and width 20 become 120 and 40. This also holds when the parent is a sub-texture itself.
  texture->region_ = {parent->region_.x + region.x * s, parent->region_.y + region.y * s, region.width * s,
                      region.height * s};
  texture->frame_ = frame;
  return texture;
}

double Texture::width() const {
  // With a frame, the frame's size is the texture's size, whatever the region covers.
  return frame_ ? frame_->width : region_.width / scale_;
}

double Texture::height() const {
  return frame_ ? frame_->height : region_.height / scale_;
}

// The data is shared, so this ends the parent and its other sub-textures as well. A second call
// counts nothing, and the size can still be asked.
void Texture::dispose() {
  if (!data_)
    return;
  if (!data_->released)
    ++textureEndings;
  data_->released = true;
  data_->rgba.clear();
  // Clearing alone would keep the memory reserved.
  data_->rgba.shrink_to_fit();
}

} // namespace engine

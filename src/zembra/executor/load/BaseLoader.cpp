#include "zembra/executor/load/BaseLoader.h"

#include "engine/core/MainLoop.h"
#include "engine/display/Texture.h"

#include <algorithm>
#include <fmt/format.h>
#include <iterator>
#include <stdexcept>

namespace zembra {

namespace {

// Larger than any texture a graphics device takes; refused before the decoder tries to allocate it.
constexpr std::uint32_t kMaxImageSide = 16384;

std::uint32_t bigEndian32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]};
}

void checkPngSize(const std::vector<std::uint8_t>& bytes) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()))
    return;
  const std::uint32_t width = bigEndian32(&bytes[16]);
  const std::uint32_t height = bigEndian32(&bytes[20]);
  if (width > kMaxImageSide || height > kMaxImageSide)
    throw std::runtime_error(
        fmt::format("Image of {} x {} pixels is larger than {} a side", width, height, kMaxImageSide));
}

LoadedImage decode(const std::shared_ptr<const std::vector<std::uint8_t>>& bytes) {
  checkPngSize(*bytes);
  LoadedImage image;
  image.bitmapData = engine::Texture::decode(*bytes, image.width, image.height);
  image.encoded = bytes;
  return image;
}

} // namespace

std::shared_ptr<Future> BaseLoader::loadFromBytes(std::vector<std::uint8_t> bytes, std::shared_ptr<Executor> exec) {
  if (!exec)
    exec = Executor::create();
  auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  return exec->submit([self = shared_from_this(), shared](const std::shared_ptr<FutureTask>& future) {
    engine::MainLoop::current().post([self, shared, future] {
      if (future->isComplete())
        return;
      LoadedImage image;
      try {
        image = decode(shared);
      } catch (...) {
        future->fail(std::current_exception());
        return;
      }
      future->succeed(self->loaded(std::move(image)));
    });
  });
}

} // namespace zembra

/*
 * Reads an image's size through an executor and the main loop. The executor's task only posts the
 * work, and the posted step completes the future, so the task counts as running until then. An
 * unreadable header fails the future; otherwise loaded() makes the success value.
 */
#include "zembra/executor/load/BaseLoader.h"

#include "engine/core/MainLoop.h"
#include "engine/display/Texture.h"

namespace zembra {

namespace {

// The header only: the pixels are decoded when a renderer first uploads them.
LoadedImage readHeader(const std::shared_ptr<const std::vector<std::uint8_t>>& bytes) {
  LoadedImage image;
  engine::Texture::readSize(*bytes, image.width, image.height);
  image.encoded = bytes;
  return image;
}

} // namespace

std::shared_ptr<Future> BaseLoader::loadFromBytes(std::vector<std::uint8_t> bytes, std::shared_ptr<Executor> exec) {
  if (!exec)
    exec = Executor::create();
  // Shared so that copies of the closures, and the finished image, refer to one buffer.
  auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  return exec->submit([self = shared_from_this(), shared](const std::shared_ptr<FutureTask>& future) {
    engine::MainLoop::current().post([self, shared, future] {
      // The future may have been cancelled since the post, and completing it now would throw.
      if (future->isComplete())
        return;
      LoadedImage image;
      // Only the header read is guarded: an error from a listener of succeed must not reach fail,
      // since the future is complete by then.
      try {
        image = readHeader(shared);
      } catch (...) {
        future->fail(std::current_exception());
        return;
      }
      future->succeed(self->loaded(std::move(image)));
    });
  });
}

} // namespace zembra

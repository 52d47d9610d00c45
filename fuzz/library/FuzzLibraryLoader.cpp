// LibraryLoader on arbitrary archive bytes: every outcome is a completed future (a library or an error), never a
// crash or a leak.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/MainLoop.h"
#include "zembra/display/Library.h"
#include "zembra/display/LibraryLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::MainLoop loop;
  engine::MainLoop::setCurrent(&loop);
  {
    auto future = zembra::LibraryLoader::loadBytes(std::vector<std::uint8_t>(data, data + size), nullptr, 1);
    for (int turn = 0; turn < 10000 && !future->isComplete(); ++turn)
      loop.advance(0.001);
    if (!future->isComplete())
      std::abort();
    if (future->isSuccessful())
      future->valueAs<std::shared_ptr<zembra::Library>>()->dispose();
  }
  engine::MainLoop::setCurrent(nullptr);
  return 0;
}

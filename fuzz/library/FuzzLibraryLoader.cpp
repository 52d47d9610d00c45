// LibraryLoader on arbitrary bytes: every outcome is a completed future (a library or an error), never a crash or
// a leak. Each input is loaded twice: as the archive itself, and as the manifest of an otherwise sound archive
// (so that mutations reach the manifest reading, which a damaged zip never gets to). The seeds are the generated
// libraries, as manifests and as archives (LibrarySeeds).
#include "engine/core/MainLoop.h"
#include "tools/assetgen/Painter.h"
#include "tools/assetgen/ZipWriter.h"
#include "zembra/display/Library.h"
#include "zembra/display/LibraryLoader.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kRunOn = 20;

std::vector<std::uint8_t> withManifest(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::uint8_t> atlas = assetgen::Painter::png(*assetgen::Painter::blank(64, 64));
  assetgen::ZipWriter zip;
  zip.add("library.json", std::vector<std::uint8_t>(data, data + size));
  zip.add("version", std::string("2"));
  zip.add("atlas0.png", atlas, false);
  return zip.finish();
}

void load(engine::MainLoop& loop, std::vector<std::uint8_t> bytes) {
  auto future = zembra::LibraryLoader::loadBytes(std::move(bytes), nullptr, 1);
  for (int turn = 0; turn < 10000 && !future->isComplete(); ++turn)
    loop.advance(0.001);
  if (!future->isComplete())
    std::abort();
  // The game's loop runs on after a load fails: work the load had started (an atlas decoding when a later one is
  // found missing) finishes and lets go of it.
  for (int turn = 0; turn < kRunOn; ++turn)
    loop.advance(0.001);
  if (future->isSuccessful())
    future->valueAs<std::shared_ptr<zembra::Library>>()->dispose();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::MainLoop loop;
  engine::MainLoop::setCurrent(&loop);
  load(loop, std::vector<std::uint8_t>(data, data + size));
  load(loop, withManifest(data, size));
  engine::MainLoop::setCurrent(nullptr);
  return 0;
}

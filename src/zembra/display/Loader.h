/*
 * Declares the state that one archive load gathers on its way from raw entries to a finished
 * library. The work goes on in callbacks after load returns, and those hold the loader through
 * shared_from_this, so it must be owned by a shared_ptr.
 */
#pragma once

#include "zembra/display/LibraryImpl.h"
#include "zembra/executor/Executor.h"
#include "zembra/executor/FutureTask.h"
#include "zembra/executor/load/ImageLoader.h"
#include "zembra/mold/LibraryMold.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Texture;
}

namespace zembra {

class LibraryLoader;

// One load of one archive; discarded afterwards.
class Loader : public std::enable_shared_from_this<Loader> {
public:
  Loader(std::vector<std::uint8_t> bytes, std::shared_ptr<LibraryLoader> libLoader);

  // The task function: reads the archive and completes `future` with the library.
  void load(const std::shared_ptr<FutureTask>& future);

private:
  void onEntry(const std::string& name, std::vector<std::uint8_t> data);
  void onArchiveEnd();
  void loadAtlas(const AtlasMold& atlas);
  void atlasTextureReady(const AtlasMold& atlas, std::shared_ptr<engine::Texture> texture, double scale);
  void pngDecodeFailed(const std::exception_ptr& error);
  void allAtlasesDone();

  // Must stay declared before libLoader_: members are initialised in this order, and the
  // constructor reads the scale from its argument before moving that argument into libLoader_.
  double scaleFactor_;
  std::shared_ptr<LibraryLoader> libLoader_;
  std::shared_ptr<FutureTask> future_;
  std::vector<std::uint8_t> bytes_;
  bool versionChecked_ = false;
  std::optional<LibraryMold> lib_;
  std::vector<std::shared_ptr<engine::Texture>> baseTextures_;
  // Keyed by symbol for images and by id for movies; moved into the library at the end.
  LibraryImpl::Creators creators_;
  std::map<std::string, std::vector<std::uint8_t>> atlasBytes_;
  std::shared_ptr<Executor> pngLoaders_;
  std::shared_ptr<ImageLoader> pngDecoder_;
};

} // namespace zembra

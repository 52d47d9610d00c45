#pragma once

#include "zembra/executor/Executor.h"
#include "zembra/executor/Future.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zembra {

class CreatorFactory;

// Turns the bytes of a library archive into a Library, asynchronously: the returned future's success value is a
// std::shared_ptr<Library>; nothing completes before the caller has returned from loadBytes.
class LibraryLoader : public std::enable_shared_from_this<LibraryLoader> {
public:
  static constexpr const char* LIBRARY_LOCATION = "library.json";
  static constexpr const char* MD5_LOCATION = "md5";
  static constexpr const char* VERSION_LOCATION = "version";
  static constexpr const char* VERSION = "2";

  static std::shared_ptr<LibraryLoader> create();

  static std::shared_ptr<Future> loadBytes(std::vector<std::uint8_t> bytes, std::shared_ptr<Executor> executor,
                                           double scaleFactor = -1);
  static std::shared_ptr<Future> loadBytes(std::vector<std::uint8_t> bytes) {
    return loadBytes(std::move(bytes), nullptr);
  }
  // Loads on the executor set, or on a new executor with one slot. The content scale is read now.
  std::shared_ptr<Future> load(std::vector<std::uint8_t> bytes);

  LibraryLoader& setExecutor(std::shared_ptr<Executor> executor);
  // A value not above 0 means the display engine's content scale factor.
  LibraryLoader& setScaleFactor(double scaleFactor);

  double scaleFactor() const { return scaleFactor_; }
  bool generateMipMaps() const { return generateMipMaps_; }
  CreatorFactory& creatorFactory();

  // The display engine's content scale (screen pixels per stage unit), used when no scale factor is set.
  static double contentScaleFactor();
  static void setContentScaleFactor(double scale);

private:
  LibraryLoader() = default;

  std::shared_ptr<Executor> executor_;
  double scaleFactor_ = -1;
  bool generateMipMaps_ = false;
  std::unique_ptr<CreatorFactory> creatorFactory_;
};

} // namespace zembra

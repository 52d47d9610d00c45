#pragma once

#include "zembra/executor/Executor.h"
#include "zembra/executor/Future.h"
#include "zembra/executor/load/LoadedImage.h"

#include <any>
#include <cstdint>
#include <memory>
#include <vector>

namespace zembra {

// Decodes image bytes through the platform's decoder on an executor. The decoder reports on a later turn of the
// main loop, success once the image is decoded in full. Held by shared_ptr: a decode keeps its loader alive.
class BaseLoader : public std::enable_shared_from_this<BaseLoader> {
public:
  virtual ~BaseLoader() = default;

  // Submits the decode to `exec`, or to a new executor without a cap.
  std::shared_ptr<Future> loadFromBytes(std::vector<std::uint8_t> bytes, std::shared_ptr<Executor> exec = nullptr);

protected:
  // The success value made from the decoded image.
  virtual std::any loaded(LoadedImage image) = 0;
};

} // namespace zembra

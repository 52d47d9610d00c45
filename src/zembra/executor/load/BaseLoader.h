#pragma once

#include "zembra/executor/Executor.h"
#include "zembra/executor/Future.h"
#include "zembra/executor/load/LoadedImage.h"

#include <any>
#include <cstdint>
#include <memory>
#include <vector>

namespace zembra {

// Reads image bytes on an executor: their size from the header, checked as the platform's decoder would take them
// (the pixels are decoded when a renderer first uploads them). Reports on a later turn of the main loop. Held by
// shared_ptr: a read keeps its loader alive.
class BaseLoader : public std::enable_shared_from_this<BaseLoader> {
public:
  virtual ~BaseLoader() = default;

  // Submits the read to `exec`, or to a new executor without a cap.
  std::shared_ptr<Future> loadFromBytes(std::vector<std::uint8_t> bytes, std::shared_ptr<Executor> exec = nullptr);

protected:
  // The success value made from the image read.
  virtual std::any loaded(LoadedImage image) = 0;
};

} // namespace zembra

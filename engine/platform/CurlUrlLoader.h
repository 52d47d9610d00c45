#pragma once

#include "engine/platform/UrlLoader.h"

#include <cstddef>
#include <memory>

namespace engine {

// URL requests over libcurl's multi interface, moved on by poll() once a frame; handlers run from poll().
class CurlUrlLoader : public UrlLoader {
public:
  struct Limits {
    long timeoutSeconds = 30;
    // Answers larger than this are cut off and reported as errors.
    std::size_t maxBytes = 16 * 1024 * 1024;
    long maxRedirects = 5;
  };

  CurlUrlLoader() : CurlUrlLoader(Limits{}) {}
  explicit CurlUrlLoader(Limits limits);
  ~CurlUrlLoader() override;
  CurlUrlLoader(const CurlUrlLoader&) = delete;
  CurlUrlLoader& operator=(const CurlUrlLoader&) = delete;

  RequestId load(UrlRequest request, Handler onDone) override;
  void cancel(RequestId id) override;
  void poll() override;
  std::size_t activeCount() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace engine

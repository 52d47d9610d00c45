#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct UrlRequest {
  std::string url;
  std::string method = "GET";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

struct UrlResponse {
  int status = 0; // the HTTP status; 0 when no answer came
  std::vector<std::uint8_t> bytes;
  std::string error; // empty when an answer came, whatever its status
  bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

using RequestId = std::uint64_t;

// Web requests, answered on a later turn of the main loop (never inside load), errors included: a loader never
// throws a transport failure at its caller.
class UrlLoader {
public:
  using Handler = std::function<void(const UrlResponse&)>;
  virtual ~UrlLoader() = default;
  // Only http and https addresses are fetched; any other answers an error.
  virtual RequestId load(UrlRequest request, Handler onDone) = 0;
  // Drops a request: its handler is not called.
  virtual void cancel(RequestId id) = 0;
  // Called once a frame: moves transfers on and delivers what has finished.
  virtual void poll() {}
};

} // namespace engine

#pragma once

#include "engine/platform/UrlLoader.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class MainLoop;

// A URL loader that reaches no network: it records every request, and answers only what the test answers,
// either by hand (respond) or through a responder called for each new request.
class RecordingUrlLoader : public UrlLoader {
public:
  using Responder = std::function<std::optional<UrlResponse>(const UrlRequest&)>;

  explicit RecordingUrlLoader(MainLoop& loop);

  RequestId load(UrlRequest request, Handler onDone) override;
  void cancel(RequestId id) override;

  struct Recorded {
    RequestId id;
    UrlRequest request;
  };
  // Every request made, in order, answered or not.
  const std::vector<Recorded>& requests() const { return requests_; }
  // Requests not yet answered or cancelled.
  std::vector<RequestId> pending() const;
  // Answers a pending request on the loop's next turn; false when it is not pending.
  bool respond(RequestId id, UrlResponse response);
  // Answers each later request with what it returns (nothing: left pending).
  void setResponder(Responder responder) { responder_ = std::move(responder); }
  // Hands every later request to `loader` (a real one, for a test with a server of its own), still recorded.
  void forwardTo(std::unique_ptr<UrlLoader> loader) { forward_ = std::move(loader); }
  void poll() override {
    if (forward_)
      forward_->poll();
  }

private:
  MainLoop& loop_;
  std::vector<Recorded> requests_;
  std::map<RequestId, Handler> pending_;
  Responder responder_;
  std::unique_ptr<UrlLoader> forward_;
  std::map<RequestId, RequestId> forwarded_;
  RequestId nextId_ = 1;
  // Answers posted to the loop find out whether the loader still lives.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace engine

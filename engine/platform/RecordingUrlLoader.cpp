/*
 * Records each request under an id of its own, then either passes it to a forwarding loader or
 * holds its handler until an answer arrives. Answers by hand, from a responder and for refused
 * addresses all go through respond, which posts them to the main loop, so a held handler does not
 * run inside load.
 */
#include "engine/platform/RecordingUrlLoader.h"

#include "engine/core/MainLoop.h"
#include "engine/platform/Urls.h"

namespace engine {

RecordingUrlLoader::RecordingUrlLoader(MainLoop& loop) : loop_(loop) {}

RequestId RecordingUrlLoader::load(UrlRequest request, Handler onDone) {
  const RequestId id = nextId_++;
  requests_.push_back({id, request});
  if (forward_) {
    const RequestId inner = forward_->load(std::move(request), std::move(onDone));
    forwarded_.emplace(id, inner);
    return id;
  }
  // Stored first, because respond refuses an id that is not pending.
  pending_.emplace(id, std::move(onDone));
  if (!isWebUrl(request.url))
    respond(id, UrlResponse{0, {}, "Unsupported URL scheme"});
  else if (responder_)
    if (auto answer = responder_(request))
      respond(id, std::move(*answer));
  return id;
}

void RecordingUrlLoader::cancel(RequestId id) {
  pending_.erase(id);
  // Callers know only the outer id, so it is translated to the one the inner loader gave.
  if (const auto found = forwarded_.find(id); found != forwarded_.end()) {
    forward_->cancel(found->second);
    forwarded_.erase(found);
  }
}

std::vector<RequestId> RecordingUrlLoader::pending() const {
  std::vector<RequestId> ids;
  for (const auto& [id, handler] : pending_)
    ids.push_back(id);
  return ids;
}

bool RecordingUrlLoader::respond(RequestId id, UrlResponse response) {
  if (!pending_.contains(id))
    return false;
  loop_.post([this, alive = std::weak_ptr<bool>(alive_), id, response = std::move(response)] {
    if (alive.expired())
      return;
    // Looked up again on the loop's turn, as the request may have been cancelled, or answered by
    // an earlier respond, since this was posted.
    const auto found = pending_.find(id);
    if (found == pending_.end())
      return;
    // Taken out of the map before the call, so the handler can itself load or cancel requests.
    Handler handler = std::move(found->second);
    pending_.erase(found);
    handler(response);
  });
  return true;
}

} // namespace engine

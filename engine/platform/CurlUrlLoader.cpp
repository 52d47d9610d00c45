/*
 * Runs web requests without blocking a frame. load() sets up a curl easy handle and adds it to the
 * shared multi handle; poll() moves the transfers on and reports those that ended. A refused
 * request waits in a second map for the next poll(), and both maps draw their ids from one
 * counter, so cancel() can take either kind. Nothing here locks the maps, so load(), cancel() and
 * poll() must be called from one thread.
 */
#include "engine/platform/CurlUrlLoader.h"

#include "engine/core/Trace.h"
#include "engine/platform/Urls.h"

#include <curl/curl.h>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace engine {

namespace {

// curl holds raw pointers to this object and to its errorText, so it must stay at one address
// until release(); the map therefore holds it by unique_ptr.
struct Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  UrlLoader::Handler onDone;
  UrlResponse response;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};
};

// Returning fewer bytes than were offered makes curl end the transfer, and tooLarge tells poll()
// why. With a limit of 10 and 8 bytes held, a chunk of 2 is kept and a chunk of 3 stops the
// transfer.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (transfer->response.bytes.size() + n > transfer->maxBytes) {
    transfer->tooLarge = true;
    return 0;
  }
  transfer->response.bytes.insert(transfer->response.bytes.end(), data, data + n);
  return n;
}

bool hasLineBreak(const std::string& text) {
  return text.find_first_of("\r\n") != std::string::npos;
}

} // namespace

struct CurlUrlLoader::Impl {
  Limits limits;
  CURLM* multi = nullptr;
  std::map<RequestId, std::unique_ptr<Transfer>> transfers;
  // Requests refused before they started, answered on the next poll so that load() never calls back.
  std::map<RequestId, std::pair<Handler, UrlResponse>> refused;
  RequestId nextId = 1;

  // The easy handle must leave the multi handle before its cleanup, and the header list goes last
  // because the easy handle still points to it.
  void release(Transfer& t) {
    curl_multi_remove_handle(multi, t.easy);
    curl_easy_cleanup(t.easy);
    curl_slist_free_all(t.headers);
  }

  // Returns the reason for a refusal, or an empty text when the handle is ready. After a refusal
  // load() still has to free the handle and the headers appended so far.
  std::string configure(Transfer& t, const UrlRequest& request) {
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // load() checks only the first address; this keeps a redirect from leading to another scheme,
    // such as file.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(e, CURLOPT_TIMEOUT, limits.timeoutSeconds);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Stops an answer whose announced length is too large; collect() counts the bytes of those
    // that announce none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    if (request.method == "GET") {
      curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
      curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
      if (request.method.empty() || hasLineBreak(request.method) || request.method.find(' ') != std::string::npos)
        return "Invalid request method";
      if (request.method == "POST" || !request.body.empty()) {
        // The size has to come before the body: curl copies that many bytes at once, so a body
        // with zero bytes in it goes out whole and need not outlive load().
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
      }
      // Setting a body turns the request into a POST, so a method such as PUT must replace the
      // word sent.
      if (request.method != "POST")
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    for (const auto& [name, value] : request.headers) {
      // A line break in a header would let a caller's text forge further headers or a second request.
      if (name.empty() || hasLineBreak(name) || hasLineBreak(value) || name.find(':') != std::string::npos)
        return "Invalid request header";
      t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
    }
    if (t.headers)
      curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    return {};
  }
};

CurlUrlLoader::CurlUrlLoader(Limits limits) : impl_(std::make_unique<Impl>()) {
  static std::once_flag globalInit;
  std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  impl_->limits = limits;
  impl_->multi = curl_multi_init();
  if (!impl_->multi)
    throw std::runtime_error("URL requests: cannot start libcurl");
}

CurlUrlLoader::~CurlUrlLoader() {
  for (auto& [id, transfer] : impl_->transfers)
    impl_->release(*transfer);
  curl_multi_cleanup(impl_->multi);
}

RequestId CurlUrlLoader::load(UrlRequest request, Handler onDone) {
  const RequestId id = impl_->nextId++;
  auto refuse = [&](std::string why) {
    impl_->refused.emplace(id, std::pair{std::move(onDone), UrlResponse{0, {}, std::move(why)}});
    return id;
  };
  if (!isWebUrl(request.url))
    return refuse("Unsupported URL scheme");
  auto transfer = std::make_unique<Transfer>();
  transfer->onDone = std::move(onDone);
  transfer->maxBytes = impl_->limits.maxBytes;
  transfer->easy = curl_easy_init();
  if (!transfer->easy)
    return refuse("Cannot start a transfer");
  if (std::string why = impl_->configure(*transfer, request); !why.empty()) {
    curl_easy_cleanup(transfer->easy);
    curl_slist_free_all(transfer->headers);
    // refuse() takes the handler from onDone, which was moved into the transfer above.
    onDone = std::move(transfer->onDone);
    return refuse(std::move(why));
  }
  curl_multi_add_handle(impl_->multi, transfer->easy);
  impl_->transfers.emplace(id, std::move(transfer));
  return id;
}

void CurlUrlLoader::cancel(RequestId id) {
  impl_->refused.erase(id);
  const auto found = impl_->transfers.find(id);
  if (found == impl_->transfers.end())
    return;
  impl_->release(*found->second);
  impl_->transfers.erase(found);
}

std::size_t CurlUrlLoader::activeCount() const {
  return impl_->transfers.size() + impl_->refused.size();
}

void CurlUrlLoader::poll() {
  std::vector<std::pair<Handler, UrlResponse>> done;
  for (auto& [id, answer] : impl_->refused)
    done.push_back(std::move(answer));
  impl_->refused.clear();

  int running = 0;
  curl_multi_perform(impl_->multi, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
    if (msg->msg != CURLMSG_DONE)
      continue;
    for (auto it = impl_->transfers.begin(); it != impl_->transfers.end(); ++it) {
      Transfer& t = *it->second;
      if (t.easy != msg->easy_handle)
        continue;
      // The message is no longer valid once the handle is removed, so the result is copied before
      // release().
      const CURLcode result = msg->data.result;
      long status = 0;
      curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
      t.response.status = static_cast<int>(status);
      // Tested first, since a stop by collect() would otherwise be reported as a plain write
      // error. A status such as 404 is no curl failure and leaves the error empty.
      if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
        t.response.error = "Answer larger than " + std::to_string(impl_->limits.maxBytes) + " bytes";
      else if (result != CURLE_OK)
        t.response.error = t.errorText[0] ? t.errorText : curl_easy_strerror(result);
      // Part of the body may have arrived before the failure; a handler gets no bytes along with
      // an error.
      if (!t.response.error.empty())
        t.response.bytes.clear();
      done.emplace_back(std::move(t.onDone), std::move(t.response));
      impl_->release(t);
      impl_->transfers.erase(it);
      break;
    }
  }
  // Handlers run last: they may start or cancel requests.
  for (auto& finished : done)
    runGuarded([&] { finished.first(finished.second); });
}

} // namespace engine

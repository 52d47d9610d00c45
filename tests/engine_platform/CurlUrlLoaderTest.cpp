/*
 * Runs the curl loader against a tiny HTTP server in the same process, so no outside network is
 * needed. A load call starts a request, and its answer, even a refusal, reaches the callback from
 * a later poll, which pollUntil repeats for a bounded time. The server works on its own thread,
 * and the request it recorded may be read once that thread has been joined, which lastRequest
 * takes care of.
 */
#include "engine/platform/CurlUrlLoader.h"

#include <arpa/inet.h>
#include <chrono>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using engine::CurlUrlLoader;
using engine::UrlRequest;
using engine::UrlResponse;

namespace {

// A one-thread HTTP server on the loopback interface that answers `connections` requests with "hello" and
// keeps the last request's text.
class LoopbackServer {
public:
  explicit LoopbackServer(int connections) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // Listening starts before the thread does, so a client that connects early waits in the queue
    // instead of being refused.
    listen(listener_, 4);
    socklen_t length = sizeof address;
    // The address was bound with port 0, which makes the system choose a free port; this reads the
    // choice back for url.
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this, connections] {
      for (int i = 0; i < connections; ++i)
        serveOne();
    });
  }
  ~LoopbackServer() {
    // The thread still uses the listener, so it is joined before the socket is closed. The join
    // can take up to five seconds for a connection that never comes.
    thread_.join();
    close(listener_);
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::string lastRequest() {
    // Joining both waits for the last request to be complete and makes reading request_ free of a
    // race.
    thread_.join();
    // An empty thread takes its place so that the destructor, or a second call, still has
    // something to join; joining a thread that is not joinable throws.
    thread_ = std::thread([] {});
    return request_;
  }

private:
  void serveOne() {
    pollfd ready{listener_, POLLIN, 0};
    if (::poll(&ready, 1, 5000) != 1)
      return;
    const int peer = accept(listener_, nullptr, nullptr);
    std::string text;
    char buffer[4096];
    // TCP may deliver a request in pieces, so reading goes on until the blank line and the
    // announced body are in. For "cache=no+cache" that is the header's end plus 4 plus 14 bytes.
    for (int reads = 0; reads < 100; ++reads) {
      pollfd in{peer, POLLIN, 0};
      if (::poll(&in, 1, 5000) != 1)
        break;
      const ssize_t n = read(peer, buffer, sizeof buffer);
      if (n <= 0)
        break;
      text.append(buffer, static_cast<std::size_t>(n));
      const auto end = text.find("\r\n\r\n");
      const auto lengthAt = text.find("Content-Length: ");
      // "Content-Length: " is 16 characters long, and stoul stops at the line break after the
      // number. A request without the header counts as having no body.
      const std::size_t body = lengthAt == std::string::npos ? 0 : std::stoul(text.substr(lengthAt + 16));
      if (end != std::string::npos && text.size() >= end + 4 + body)
        break;
    }
    request_ = text;
    // Status 201 rather than the usual 200 shows that the loader passes on the server's own
    // status.
    const std::string reply = "HTTP/1.1 201 Created\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello";
    [[maybe_unused]] const auto sent = write(peer, reply.data(), reply.size());
    close(peer);
  }

  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::string request_;
};

UrlRequest get(std::string url) {
  UrlRequest request;
  request.url = std::move(url);
  return request;
}

// Polls like the frame loop does until every answer is in, bounded for a server that never answers.
void pollUntil(CurlUrlLoader& loader, const std::vector<UrlResponse>& answers, std::size_t count) {
  for (int i = 0; i < 1000 && answers.size() < count; ++i) {
    loader.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

} // namespace

TEST(CurlUrlLoader, SendsMethodBodyAndHeadersAndDeliversTheAnswerFromPoll) {
  LoopbackServer server(1);
  CurlUrlLoader loader;
  std::vector<UrlResponse> answers;
  // The plus sign in the body must arrive as written, neither encoded nor turned into a space.
  UrlRequest feed{server.url("/feed"), "POST", "cache=no+cache", {{"pragma", "no-cache"}}};
  loader.load(feed, [&](const UrlResponse& r) { answers.push_back(r); });
  EXPECT_TRUE(answers.empty());
  pollUntil(loader, answers, 1);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].status, 201);
  EXPECT_TRUE(answers[0].ok()) << answers[0].error;
  EXPECT_EQ(std::string(answers[0].bytes.begin(), answers[0].bytes.end()), "hello");
  const std::string request = server.lastRequest();
  EXPECT_TRUE(request.starts_with("POST /feed HTTP/1.1\r\n")) << request;
  EXPECT_NE(request.find("\r\npragma: no-cache\r\n"), std::string::npos) << request;
  EXPECT_TRUE(request.ends_with("\r\n\r\ncache=no+cache")) << request;
}

TEST(CurlUrlLoader, FailuresAreAnswersNeverThrows) {
  LoopbackServer server(1);
  CurlUrlLoader::Limits small;
  // The server's five-byte "hello" exceeds this limit, so the one request that reaches it fails as
  // well.
  small.maxBytes = 3;
  CurlUrlLoader loader(small);
  std::vector<UrlResponse> answers;
  auto keep = [&](const UrlResponse& r) { answers.push_back(r); };
  UrlRequest forged = get(server.url("/x"));
  // Sent as it is, the line break would start a second header, so the loader must refuse the
  // value.
  forged.headers = {{"pragma", "no-cache\r\nX-Forged: 1"}};
  loader.load(get("file:///etc/passwd"), keep);
  loader.load(forged, keep);
  // This scheme would be refused too, but cancelling it before the first poll drops its answer, so
  // four loads give three answers.
  const auto cancelled = loader.load(get("gopher://127.0.0.1/"), keep);
  loader.cancel(cancelled);
  EXPECT_TRUE(answers.empty()) << "refusals too come from poll";
  loader.load(get(server.url("/big")), keep);
  pollUntil(loader, answers, 3);
  ASSERT_EQ(answers.size(), 3u);
  for (const auto& answer : answers) {
    EXPECT_FALSE(answer.ok());
    EXPECT_FALSE(answer.error.empty());
    // A failed answer carries no partial body, even when bytes had begun to arrive.
    EXPECT_TRUE(answer.bytes.empty());
  }
  EXPECT_EQ(answers[0].error, "Unsupported URL scheme");
  EXPECT_EQ(answers[1].error, "Invalid request header");
  EXPECT_NE(answers[2].error.find("larger than 3 bytes"), std::string::npos) << answers[2].error;
  EXPECT_EQ(loader.activeCount(), 0u);
}

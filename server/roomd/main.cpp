// roomd: the turn-based room service. One thread, one io_context; one log line per session event, never a key
// or a session token.
#include "server/front/WebSocketServer.h"
#include "server/proto/BuildSettings.h"

#include <boost/asio.hpp>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

namespace {

void logLine(std::string_view line) {
  std::cout << "roomd: " << line << std::endl;
}

int usage() {
  std::cerr << "usage: roomd [--listen ADDRESS:PORT] [--app-key KEY] [--secret-file FILE] [--seed N]\n"
               "             [--max-rooms N] [--rate REQUESTS_PER_SECOND]\n";
  return 2;
}

template <typename T> bool number(std::string_view text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

int main(int argc, char** argv) {
  room::ServerSettings settings;
  settings.address = "127.0.0.1";
  settings.port = room::buildPort();
  room::CoreOptions options;
  options.appKey = room::buildAppKey();
  options.secret = room::buildSecret();

  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (i + 1 >= argc)
      return usage();
    const std::string_view value = argv[++i];
    if (arg == "--listen") {
      const auto colon = value.rfind(':');
      if (colon == std::string_view::npos || !number(value.substr(colon + 1), settings.port))
        return usage();
      settings.address = std::string(value.substr(0, colon));
    } else if (arg == "--app-key") {
      options.appKey = std::string(value);
    } else if (arg == "--secret-file") {
      // A file rather than an argument, so the secret never shows in the process list.
      std::ifstream file{std::string(value)};
      if (!std::getline(file, options.secret) || options.secret.empty()) {
        std::cerr << "roomd: cannot read the secret file\n";
        return 2;
      }
    } else if (arg == "--seed") {
      if (!number(value, options.seed))
        return usage();
    } else if (arg == "--max-rooms") {
      if (!number(value, options.maxRooms))
        return usage();
    } else if (arg == "--rate") {
      int rate = 0;
      if (!number(value, rate) || rate <= 0)
        return usage();
      options.requestsPerSecond = rate;
      options.requestBurst = 2.0 * rate;
    } else {
      return usage();
    }
  }

  boost::asio::io_context io;
  room::SystemClock clock;
  room::WebSocketServer server(io, settings, options, clock, logLine);
  try {
    server.start();
  } catch (const std::exception& e) {
    std::cerr << "roomd: cannot listen on " << settings.address << ":" << settings.port << ": " << e.what() << "\n";
    return 1;
  }
  logLine("listening on " + settings.address + ":" + std::to_string(server.port()));

  boost::asio::signal_set signals(io, SIGINT, SIGTERM);
  boost::asio::steady_timer deadline(io);
  signals.async_wait([&](const boost::system::error_code& ec, int) {
    if (ec)
      return;
    logLine("stopping");
    server.stop();
    // Connections still in their opening handshake get a moment, then the loop ends regardless.
    deadline.expires_after(std::chrono::seconds(1));
    deadline.async_wait([&](const boost::system::error_code&) { io.stop(); });
  });
  io.run();
  logLine("stopped");
  return 0;
}

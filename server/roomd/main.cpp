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
#include <sys/resource.h>

namespace {

// endl flushes, so a parent reading through a pipe, as RoomdProcess does, gets each line at once.
void logLine(std::string_view line) {
  std::cout << "roomd: " << line << std::endl;
}

// The figures come from the settings as they stand, so options given before --help show in them:
// --rate 5 --help prints 5 requests a second.
void printUsage(std::ostream& out, const room::ServerSettings& s, const room::CoreOptions& o) {
  out << "usage: roomd [--listen ADDRESS:PORT] [--app-key KEY] [--secret-file FILE] [--seed N]\n"
         "             [--max-rooms N] [--rate REQUESTS_PER_SECOND] [--max-per-address N]\n"
         "limits: "
      << o.maxSessions << " sessions, " << s.maxConnections << " connections (" << s.maxPerAddress
      << " from one address, --max-per-address), " << o.maxRooms << " rooms (--max-rooms), " << o.requestsPerSecond
      << " requests a second per connection (--rate);\n"
         "        a connection has "
      << s.handshakeTimeout.count() << " s for its WebSocket handshake and " << o.loginDeadlineMs / 1000
      << " s to open a session; past a limit a client gets code 11.\n"
         "        The file limit is raised as far as the system allows; below what the connections need, fewer are "
         "taken.\n";
}

int usage(const room::ServerSettings& s, const room::CoreOptions& o) {
  printUsage(std::cerr, s, o);
  return 2;
}

// Each connection holds a descriptor: the soft limit goes up to the hard one, and the connection limit comes down
// to what fits, so a flood meets our refusal rather than failing accepts.
void fitFileLimit(room::ServerSettings& settings) {
  // Kept free for descriptors that are not client connections.
  constexpr rlim_t kSpare = 64;
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
    return;
  // With the default settings this is 10240 + 64 + 64 = 10368.
  const rlim_t wanted = settings.maxConnections + settings.refusalSlots + kSpare;
  if (limit.rlim_cur < wanted) {
    rlimit raised = limit;
    // The soft limit may not pass the hard one, so the smaller of the two is asked for.
    raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min<rlim_t>(wanted, limit.rlim_max);
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
      limit = raised;
  }
  if (limit.rlim_cur < wanted) {
    // A limit of 1024 gives 960: the 64 refusal slots stay, being below 960 / 4 = 240, and 896
    // connections remain. A limit of 128 gives 64: 16 slots and 48 connections. The quarter keeps
    // refusals from eating up the places for connections.
    const rlim_t room = limit.rlim_cur > kSpare * 2 ? limit.rlim_cur - kSpare : kSpare;
    settings.refusalSlots = std::min<std::size_t>(settings.refusalSlots, room / 4);
    settings.maxConnections = room - settings.refusalSlots;
    logLine("file limit " + std::to_string(limit.rlim_cur) + ": at most " + std::to_string(settings.maxConnections) +
            " connections");
  }
}

// The whole text must be the number: 80x fails on the end check, and an empty or too large one
// fails in from_chars. A failure can still have changed out (80x leaves 80), so callers must not
// go on with it.
template <typename T> bool number(std::string_view text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

// Returns 0 after --help or a stop by signal, 1 when the address cannot be bound and 2 for
// unusable options. The build's settings are laid first and each option overwrites them, so a
// repeated option counts with its last value.
int main(int argc, char** argv) {
  room::ServerSettings settings;
  settings.address = "127.0.0.1";
  settings.port = room::buildPort();
  room::CoreOptions options;
  options.appKey = room::buildAppKey();
  options.secret = room::buildSecret();

  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      printUsage(std::cout, settings, options);
      return 0;
    }
    // Every option but --help takes a value, so the loop uses up two words at a time.
    if (i + 1 >= argc)
      return usage(settings, options);
    const std::string_view value = argv[++i];
    if (arg == "--listen") {
      // The last colon parts address and port, so the address may hold colons itself.
      const auto colon = value.rfind(':');
      if (colon == std::string_view::npos || !number(value.substr(colon + 1), settings.port))
        return usage(settings, options);
      settings.address = std::string(value.substr(0, colon));
    } else if (arg == "--app-key") {
      options.appKey = std::string(value);
    } else if (arg == "--secret-file") {
      // A file rather than an argument, so the secret never shows in the process list. The secret is the first
      // line, without its line end (LF or CR LF).
      std::ifstream file{std::string(value)};
      if (std::getline(file, options.secret) && !options.secret.empty() && options.secret.back() == '\r')
        options.secret.pop_back();
      if (options.secret.empty()) {
        std::cerr << "roomd: cannot read the secret file\n";
        return 2;
      }
    } else if (arg == "--seed") {
      if (!number(value, options.seed))
        return usage(settings, options);
    } else if (arg == "--max-rooms") {
      if (!number(value, options.maxRooms))
        return usage(settings, options);
    } else if (arg == "--rate") {
      int rate = 0;
      if (!number(value, rate) || rate <= 0)
        return usage(settings, options);
      options.requestsPerSecond = rate;
      // The burst follows the rate: --rate 10 sets it to 20.
      options.requestBurst = 2.0 * rate;
    } else if (arg == "--max-per-address") {
      if (!number(value, settings.maxPerAddress) || settings.maxPerAddress == 0)
        return usage(settings, options);
    } else {
      return usage(settings, options);
    }
  }

  // Has to come before the server is built, as it may lower the limits the server is given.
  fitFileLimit(settings);
  boost::asio::io_context io;
  room::SystemClock clock;
  room::WebSocketServer server(io, settings, options, clock, logLine);
  try {
    server.start();
  } catch (const std::exception& e) {
    std::cerr << "roomd: cannot listen on " << settings.address << ":" << settings.port << ": " << e.what() << "\n";
    return 1;
  }
  // RoomdProcess searches for this wording to learn the port, so the two must change together.
  // port() is asked because --listen may have named port 0.
  logLine("listening on " + settings.address + ":" + std::to_string(server.port()));

  boost::asio::signal_set signals(io, SIGINT, SIGTERM);
  boost::asio::steady_timer deadline(io);
  signals.async_wait([&](const boost::system::error_code& ec, int) {
    // A wait that ended without a signal must not stop the server.
    if (ec)
      return;
    logLine("stopping");
    server.stop();
    // Connections still in their opening handshake get a moment, then the loop ends regardless.
    deadline.expires_after(std::chrono::seconds(1));
    // The waiting timer is itself work for the loop, so io.run() lasts until it fires, even when
    // the connections are gone sooner.
    deadline.async_wait([&](const boost::system::error_code&) { io.stop(); });
  });
  io.run();
  logLine("stopped");
  return 0;
}

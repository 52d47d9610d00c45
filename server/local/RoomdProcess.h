#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace room {

// The roomd program as a child process listening on a free loopback port, for tests and benches that need the real
// service. Its log is read and dropped so that it never blocks on it; it is stopped with SIGTERM.
class RoomdProcess {
public:
  RoomdProcess(const std::string& path, const std::vector<std::string>& args);
  ~RoomdProcess();
  RoomdProcess(const RoomdProcess&) = delete;
  RoomdProcess& operator=(const RoomdProcess&) = delete;

  // 0 when roomd did not start.
  std::uint16_t port() const { return port_; }
  // The most memory roomd has held (VmHWM), in KiB.
  long peakKiB() const;

private:
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
  std::thread drain_;
};

} // namespace room

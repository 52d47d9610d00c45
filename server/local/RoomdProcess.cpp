/*
 * Starts roomd with its output on a pipe, reads until the line that names the port, then leaves a
 * thread to read the rest. The destructor ends and reaps the child before it joins that thread,
 * whose reading stops at the pipe's end.
 */
#include "server/local/RoomdProcess.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace room {

RoomdProcess::RoomdProcess(const std::string& path, const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0)
    return;
  std::vector<std::string> words{"roomd", "--listen", "127.0.0.1:0"};
  words.insert(words.end(), args.begin(), args.end());
  // Built before the fork, so the child allocates nothing between fork and execv.
  std::vector<char*> argv;
  for (auto& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execv(path.c_str(), argv.data());
    _exit(127);
  }
  // While the parent held this copy of the write end, fgets would not see the end of the output
  // after roomd exits.
  close(out[1]);
  FILE* lines = fdopen(out[0], "r");
  if (pid_ < 0 || !lines) {
    if (lines)
      fclose(lines);
    else
      close(out[0]);
    return;
  }
  constexpr const char* kListening = "listening on 127.0.0.1:";
  char line[512];
  while (fgets(line, sizeof line, lines)) {
    if (const char* at = std::strstr(line, kListening)) {
      port_ = static_cast<std::uint16_t>(std::atoi(at + std::strlen(kListening)));
      break;
    }
  }
  // roomd logs every session event: what it writes is read until it exits.
  drain_ = std::thread([lines] {
    char rest[512];
    while (fgets(rest, sizeof rest, lines)) {
    }
    fclose(lines);
  });
}

RoomdProcess::~RoomdProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  if (drain_.joinable())
    drain_.join();
}

long RoomdProcess::peakKiB() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string key;
  // Read word by word, as the figure is the word after its label.
  while (status >> key) {
    if (key == "VmHWM:") {
      long value = 0;
      status >> value;
      return value;
    }
  }
  return 0;
}

} // namespace room

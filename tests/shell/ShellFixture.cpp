/*
 * Starts the real game on the headless driver with a private folder, and searches the driver's
 * trace for the tests.
 */
#include "ShellFixture.h"

#include <algorithm>

Shell::Shell(engine::DriverOptions options) : driver(std::move(options)) {}

void Shell::enter() {
  main = std::make_unique<Main>(driver.services(), folder.path());
}

void Shell::bootToTitle() {
  // A test may have called enter itself; its Main is then kept and only the wait is left.
  if (!main)
    enter();
  runUntilTitle(driver);
}

int Shell::traceCount(std::string_view fragment) const {
  const auto& lines = driver.traceLines();
  return static_cast<int>(std::count_if(
      lines.begin(), lines.end(), [&](const std::string& line) { return line.find(fragment) != std::string::npos; }));
}

bool Shell::traced(std::string_view fragment) const {
  return traceCount(fragment) > 0;
}

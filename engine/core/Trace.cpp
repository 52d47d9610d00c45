/*
 * Sends each trace line to the innermost live TraceCapture, or to stderr when none is active.
 * Captures form a stack through outer_, so they must be destroyed in the reverse order of their
 * creation.
 */
#include "engine/core/Trace.h"

#include <cstdio>
#include <exception>
#include <string>

namespace engine {

namespace {
TraceCapture* activeCapture = nullptr;
}

void trace(std::string_view line) {
  if (activeCapture) {
    activeCapture->lines_.emplace_back(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

TraceCapture::TraceCapture() : outer_(activeCapture) {
  activeCapture = this;
}

TraceCapture::~TraceCapture() {
  activeCapture = outer_;
}

bool TraceCapture::contains(std::string_view fragment) const {
  for (const auto& line : lines_)
    if (line.find(fragment) != std::string::npos)
      return true;
  return false;
}

void traceUncaught() {
  try {
    // Rethrows the exception being handled to learn its type; with none being handled, this ends
    // in std::terminate.
    throw;
  } catch (const std::exception& e) {
    trace(std::string("Uncaught: ") + e.what());
  } catch (...) {
    trace("Uncaught: unknown error");
  }
}

} // namespace engine

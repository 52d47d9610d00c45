#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The diagnostic trace: plain lines without levels. Lines go to stderr unless a capture is active.
void trace(std::string_view line);

// Collects trace lines while it lives (tests, the headless driver); captures nest.
class TraceCapture {
public:
  TraceCapture();
  ~TraceCapture();
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view fragment) const;
  void clear() { lines_.clear(); }

private:
  friend void trace(std::string_view line);
  std::vector<std::string> lines_;
  TraceCapture* outer_;
};

// Traces the exception being handled as "Uncaught: <message>"; only called from inside a catch block.
void traceUncaught();

// Runs fn as one dispatch: an exception that escapes it is traced as "Uncaught: <message>" and swallowed,
// so one faulty handler never stops the loop. A template, so the loop's hot dispatches wrap nothing.
template <typename Fn> void runGuarded(Fn&& fn) {
  try {
    fn();
  } catch (...) {
    traceUncaught();
  }
}

} // namespace engine

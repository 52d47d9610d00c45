#pragma once

#include <cstdint>

namespace engine {

class Engine;
class SdlPlatform;
class SdlWindow;

// The desktop game's frame loop, one turn at a time: the window's and the device's events, a frame of the time
// since the last turn, a draw when anything shown changed, then a sleep. At most 60 frames a second while
// anything moves, and fewer while nothing does: the next turn comes with the next input or when something is due.
class FrameLoop {
public:
  static constexpr double kFrame = 1.0 / 60;
  // The longest sleep, for what is polled rather than waited for (the network, the speakers). Below the stall that
  // a frame is cut down at, so that a quiet wait never loses time.
  static constexpr double kLongestSleep = 0.1;

  FrameLoop(Engine& engine, SdlPlatform& platform, SdlWindow& window);

  void turn();
  std::int64_t turns() const { return turns_; }
  std::int64_t framesDrawn() const { return drawn_; }

private:
  Engine& engine_;
  SdlPlatform& platform_;
  SdlWindow& window_;
  std::uint64_t last_;
  std::int64_t turns_ = 0;
  std::int64_t drawn_ = 0;
};

} // namespace engine

/*
 * Turns clock time into frames: each turn measures the time since the last one, takes events, runs
 * and draws a frame, then sleeps for as long as the engine expects to be quiet.
 */
#include "engine/platform/FrameLoop.h"

#include "engine/platform/Engine.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/platform/SdlWindow.h"

#include <SDL.h>
#include <algorithm>

namespace engine {

namespace {
// Longer frames are a stall (a dragged window), taken as one ordinary frame so that nothing jumps.
constexpr double kStall = 0.25;
static_assert(FrameLoop::kLongestSleep < kStall);
} // namespace

FrameLoop::FrameLoop(Engine& engine, SdlPlatform& platform, SdlWindow& window)
    : engine_(engine), platform_(platform), window_(window), last_(SDL_GetPerformanceCounter()) {}

void FrameLoop::turn() {
  const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
  const std::uint64_t now = SDL_GetPerformanceCounter();
  double seconds = static_cast<double>(now - last_) / ticks;
  if (seconds > kStall)
    seconds = kFrame;
  last_ = now;
  ++turns_;
  window_.poll(engine_);
  engine_.frame(seconds);
  if (window_.present(engine_))
    ++drawn_;
  if (!engine_.started()) {
    SDL_Delay(50);
    return;
  }
  const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticks;
  // The wait counts from the start of the turn: with nothing quiet and 5 ms spent, about 11.7 ms
  // of the 16.7 remain, while a quiet spell of 2 s is cut to 0.1 s.
  platform_.waitForEvent(std::clamp(engine_.quietFor(), kFrame, kLongestSleep) - spent);
}

} // namespace engine

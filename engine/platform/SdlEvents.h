#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

union SDL_Event;

namespace engine {

// A range of SDL event types, both ends included.
struct SdlEventRange {
  std::uint32_t first;
  std::uint32_t last;
};

// Takes the queued events of the given types from SDL's queue, after pumping it, and hands each to `handle`
// under the dispatch guard. Events of other types stay queued for whoever takes them.
void takeSdlEvents(std::initializer_list<SdlEventRange> ranges, const std::function<void(const SDL_Event&)>& handle);

} // namespace engine

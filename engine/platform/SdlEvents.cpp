/*
 * Empties SDL's queue range by range in batches of up to 32, so 40 matching events come as 32 and
 * then 8. Events of an earlier range are handled before those of a later one, whatever order they
 * arrived in.
 */
#include "engine/platform/SdlEvents.h"

#include "engine/core/Trace.h"

#include <SDL.h>

namespace engine {

void takeSdlEvents(std::initializer_list<SdlEventRange> ranges, const std::function<void(const SDL_Event&)>& handle) {
  SDL_PumpEvents();
  SDL_Event events[32];
  for (const SdlEventRange& range : ranges) {
    int count;
    while ((count = SDL_PeepEvents(events, 32, SDL_GETEVENT, range.first, range.last)) > 0)
      for (int i = 0; i < count; ++i)
        runGuarded([&] { handle(events[i]); });
  }
}

} // namespace engine

#pragma once

#include <SDL.h>
#include <string>

namespace engine::synthetic {

// Events put on SDL's queue as the window system would put them, for tests of the desktop input path. Each throws
// std::runtime_error with SDL's reason when the queue refuses the event.
void pushMouseMotion(int x, int y);
void pushMouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT);
void pushMouseWheel(int x, int y, float steps, Uint32 direction = SDL_MOUSEWHEEL_NORMAL);
void pushKeyDown(SDL_Keycode key);
void pushTextInput(const std::string& text);
// How many events of the types first..last are queued.
int queuedEvents(Uint32 first, Uint32 last);

} // namespace engine::synthetic

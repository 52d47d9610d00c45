/*
 * Builds each input event from a zeroed SDL_Event, so fields not set here, such as the window id,
 * stay 0, and queues it through one shared helper.
 */
#include "engine/testing/SdlEvents.h"

#include <stdexcept>

namespace engine::synthetic {

namespace {

void push(SDL_Event event) {
  // SDL answers 0 for an event dropped by a filter and a negative number for an error; both throw.
  if (SDL_PushEvent(&event) != 1)
    throw std::runtime_error(std::string("SDL's queue refused an event: ") + SDL_GetError());
}

} // namespace

void pushMouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  push(e);
}

void pushMouseButton(Uint32 type, int x, int y, Uint8 button) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  push(e);
}

void pushMouseWheel(int x, int y, float steps, Uint32 direction) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  // The cast drops the fraction: 0.5 steps gives y 0, and only preciseY keeps 0.5.
  e.wheel.y = static_cast<Sint32>(steps);
  e.wheel.preciseY = steps;
  e.wheel.direction = direction;
  e.wheel.mouseX = x;
  e.wheel.mouseY = y;
  push(e);
}

void pushKeyDown(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  push(e);
}

void pushTextInput(const std::string& text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // Text too long for the event's fixed array is cut to fit, terminator included.
  SDL_strlcpy(e.text.text, text.c_str(), sizeof e.text.text);
  push(e);
}

int queuedEvents(Uint32 first, Uint32 last) {
  // With a null buffer, peeking only counts, leaving the events queued.
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, first, last);
}

} // namespace engine::synthetic

/*
 * Gives each SDL type its matching destroy call, so a SdlOwned pointer releases its object by
 * overload; unique_ptr skips the call when it holds null.
 */
#include "engine/display/SdlOwned.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace engine {

void SdlRelease::operator()(SDL_Renderer* renderer) const {
  SDL_DestroyRenderer(renderer);
}

void SdlRelease::operator()(SDL_Surface* surface) const {
  SDL_FreeSurface(surface);
}

void SdlRelease::operator()(SDL_Texture* texture) const {
  SDL_DestroyTexture(texture);
}

void SdlRelease::operator()(SDL_Window* window) const {
  SDL_DestroyWindow(window);
}

void SdlRelease::operator()(TTF_Font* font) const {
  TTF_CloseFont(font);
}

} // namespace engine

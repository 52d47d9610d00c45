#pragma once

#include <memory>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct _TTF_Font;

namespace engine {

// Releases an SDL object the way its kind is released.
struct SdlRelease {
  void operator()(SDL_Renderer* renderer) const;
  void operator()(SDL_Surface* surface) const;
  void operator()(SDL_Texture* texture) const;
  void operator()(SDL_Window* window) const;
  void operator()(_TTF_Font* font) const;
};

// An SDL object and its one owner, so that it is released once on every way out, a throw included.
template <class T> using SdlOwned = std::unique_ptr<T, SdlRelease>;

} // namespace engine

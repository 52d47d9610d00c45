#pragma once

#include <SDL.h>
#include <SDL_ttf.h>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace assetgen {

struct Colour {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;

  // "#rrggbb" or "#rrggbbaa"; throws std::invalid_argument otherwise.
  static Colour parse(const std::string& text);
  // Mixes towards white (t > 0) or black (t < 0) by |t| in 0..1.
  Colour mixed(double t) const;
  // Turns the hue by `degrees`, keeping saturation and value.
  Colour turned(double degrees) const;
};

enum class Shape { Rect, Round, Ellipse, Diamond, Star };

// "rect", "round", "ellipse", "diamond" or "star"; throws std::invalid_argument otherwise.
Shape parseShape(const std::string& text);

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Draws the placeholder pictures: flat shapes with an outline and their name written across them.
class Painter {
public:
  // Throws std::runtime_error when the font cannot be opened.
  explicit Painter(std::string fontPath);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // A transparent RGBA surface.
  static Surface blank(int width, int height);
  // A shape filling the surface, outlined a shade darker, with `text` centred on it in the largest size that fits.
  Surface placeholder(int width, int height, Colour fill, Shape shape, const std::string& text);
  // An opaque picture: a vertical gradient with a band of diagonal stripes and `text` large in the middle.
  Surface picture(int width, int height, Colour top, Colour bottom, const std::string& text);
  // A white particle texture whose alpha falls off from the centre; the particle engine tints it.
  static Surface particle(int size, Shape shape);

  static std::vector<std::uint8_t> png(SDL_Surface& surface);
  static std::vector<std::uint8_t> jpeg(SDL_Surface& surface, int quality);

private:
  TTF_Font* font(int size);
  void write(SDL_Surface& target, const std::string& text, int maxSize);

  std::string fontPath_;
  std::map<int, TTF_Font*> fonts_;
};

} // namespace assetgen

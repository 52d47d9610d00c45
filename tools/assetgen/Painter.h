#pragma once

#include <SDL.h>
#include <SDL_ttf.h>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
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

// Where the game lays a translated caption's plate over a button's picture (in the picture's pixels, before the
// plate is turned by `degrees` about its centre): the word is drawn where that plate will cover it.
struct CaptionPlate {
  double x = 0, y = 0, width = 0, height = 0, degrees = 0;
};

// What an interface picture carries: a word lettered across it or a glyph (see Glyphs) in its middle.
struct Marking {
  std::string word;
  std::string icon;
  std::optional<Colour> iconColour;
  std::optional<CaptionPlate> caption;
};

// Draws the generated pictures in one flat style: outlined shapes with a soft top light, words in the button
// font. Every text it letters is kept, so that a check can tell what the art says. With `debugNames` each
// picture also carries the name of its symbol along its foot.
class Painter {
public:
  // Throws std::runtime_error when the font cannot be opened.
  Painter(std::string fontPath, bool debugNames = false);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // A transparent RGBA surface.
  static Surface blank(int width, int height);
  // A shape filling the surface, outlined a shade darker, with `marking` on it.
  Surface plate(int width, int height, Colour fill, Shape shape, const Marking& marking = {});
  // `marking` alone on a transparent picture.
  Surface glyph(int width, int height, const Marking& marking);
  // A raised button face with `marking`; pressed, the face sits down on its lip and darkens.
  Surface button(int width, int height, Colour fill, Shape shape, bool pressed, const Marking& marking);
  // A framed panel plate with its title in a band across the top (no band without a title).
  Surface panel(int width, int height, Colour fill, const std::string& title);
  // `text` centred in `area` of the target in the largest size up to maxSize that fits, white on a shadow.
  void letter(SDL_Surface& target, const std::string& text, SDL_Rect area, int maxSize);
  // A caption of a review sheet, which is not art and so not kept among lettered().
  void caption(SDL_Surface& target, const std::string& text, SDL_Rect area, int maxSize);
  // The symbol's name along the foot of its picture, in a debug build of the art only.
  void nameTag(SDL_Surface& target, const std::string& symbol);
  const std::vector<std::string>& lettered() const { return lettered_; }
  bool debugNames() const { return debugNames_; }
  // An opaque picture: a vertical gradient with a band of diagonal stripes and `text` large in the middle.
  Surface picture(int width, int height, Colour top, Colour bottom, const std::string& text);
  // A white particle texture whose alpha falls off from the centre; the particle engine tints it.
  static Surface particle(int size, Shape shape);
  // A screen of grey snow with a brighter rolling band; each `seed` gives another frame of it.
  static Surface snow(int width, int height, unsigned seed);

  static std::vector<std::uint8_t> png(SDL_Surface& surface);
  static std::vector<std::uint8_t> jpeg(SDL_Surface& surface, int quality);

private:
  TTF_Font* font(int size);
  // The word in the largest size whose inked box, centred on the plate and lowered by `lift`, lies inside the
  // turned plate less its soft edge.
  void letterUnder(SDL_Surface& target, const std::string& text, const CaptionPlate& plate, double lift);
  void mark(SDL_Surface& target, const Marking& marking, SDL_Rect area);
  void render(SDL_Surface& target, const std::string& text, SDL_Rect area, int maxSize);

  std::string fontPath_;
  bool debugNames_;
  std::vector<std::string> lettered_;
  std::map<int, TTF_Font*> fonts_;
};

} // namespace assetgen

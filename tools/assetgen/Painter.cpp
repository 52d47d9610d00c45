/*
 * Draws pictures in software on 32-bit RGBA surfaces and encodes them in memory as PNG or JPEG.
 * Each drawing method starts from a transparent blank() surface, fills it through Canvas regions
 * or pixel by pixel, and may then add a glyph or a word. Text passes through a cache of fonts by
 * size that lives as long as the Painter. Words drawn by letter() and letterUnder() are also
 * collected in lettered_, while caption() draws without recording.
 */
#include "tools/assetgen/Painter.h"

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Glyphs.h"

#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// Rounds to the nearest integer before limiting, so 254.6 gives 255, 300 gives 255 and -3 gives 0.
std::uint8_t clampByte(double v) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// Whether the point (x, y) of a width x height box, shrunk by `inset` on every side, lies inside the shape.
bool inside(Shape shape, double x, double y, double width, double height, double inset) {
  // A box that the inset uses up contains no point; returning early also keeps the divisions below
  // away from zero.
  double w = width - 2 * inset;
  double h = height - 2 * inset;
  if (w <= 0 || h <= 0) {
    return false;
  }
  double px = x - inset;
  double py = y - inset;
  if (px < 0 || py < 0 || px > w || py > h) {
    return false;
  }
  // Position relative to the centre, scaled so that the box edges lie at -1 and 1. Ellipse,
  // diamond and star therefore stretch with the box.
  double nx = (px - w / 2) / (w / 2);
  double ny = (py - h / 2) / (h / 2);
  switch (shape) {
  case Shape::Rect:
    return true;
  case Shape::Ellipse:
    return nx * nx + ny * ny <= 1;
  case Shape::Diamond:
    return std::abs(nx) + std::abs(ny) <= 1;
  case Shape::Star: {
    double angle = std::atan2(ny, nx);
    // Five points: the radius is 1 at angle 0 and every 72 degrees from there, and falls to 0.55
    // halfway between, for example at 36 degrees.
    double radius = 0.55 + 0.45 * std::abs(std::cos(2.5 * angle));
    return nx * nx + ny * ny <= radius * radius;
  }
  case Shape::Round: {
    // Measures the distance to the nearest point of an inner box set in by r. In a 40 x 20 box r
    // is 5, so (1, 1) is compared with (5, 5): 32 is more than 25, and the corner point is
    // outside.
    double r = std::min(w, h) / 4;
    double cx = std::clamp(px, r, w - r);
    double cy = std::clamp(py, r, h - r);
    return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
  }
  }
  return false;
}

// The pitch counts bytes and may exceed width * 4, so the row is found in bytes before the cast.
// Valid only for surfaces with 32-bit pixels.
std::uint32_t* pixelRow(SDL_Surface& surface, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface.pixels) + y * surface.pitch);
}

// Collects what SDL_image writes, since SDL has no growing memory stream of its own.
struct ByteSink {
  std::vector<std::uint8_t> bytes;
  Sint64 position = 0;
};

Sint64 sinkSize(SDL_RWops* ops) {
  return static_cast<Sint64>(static_cast<ByteSink*>(ops->hidden.unknown.data1)->bytes.size());
}

// A seek before the start fails and leaves the position alone. One past the end is accepted, and
// the next write fills the gap with zeros.
Sint64 sinkSeek(SDL_RWops* ops, Sint64 offset, int whence) {
  auto* sink = static_cast<ByteSink*>(ops->hidden.unknown.data1);
  Sint64 base = whence == RW_SEEK_SET   ? 0
                : whence == RW_SEEK_CUR ? sink->position
                                        : static_cast<Sint64>(sink->bytes.size());
  if (base + offset < 0) {
    return -1;
  }
  sink->position = base + offset;
  return sink->position;
}

size_t sinkRead(SDL_RWops*, void*, size_t, size_t) {
  return 0;
}

// Overwrites from the current position and grows only as needed: with 10 bytes held and the
// position at 8, writing 4 replaces two bytes and appends two. The result counts items, not bytes,
// as SDL expects.
size_t sinkWrite(SDL_RWops* ops, const void* data, size_t size, size_t count) {
  auto* sink = static_cast<ByteSink*>(ops->hidden.unknown.data1);
  size_t length = size * count;
  size_t end = static_cast<size_t>(sink->position) + length;
  if (sink->bytes.size() < end) {
    sink->bytes.resize(end);
  }
  std::copy_n(static_cast<const std::uint8_t*>(data), length, sink->bytes.begin() + sink->position);
  sink->position = static_cast<Sint64>(end);
  return count;
}

// Frees just the SDL handle. The bytes belong to the ByteSink in encode() and outlive the close.
int sinkClose(SDL_RWops* ops) {
  SDL_FreeRW(ops);
  return 0;
}

// Runs `save` on a stream that collects into a local ByteSink. `save` must return 0 on success and
// close the stream itself, so ops may not be touched after the call.
template <typename Save> std::vector<std::uint8_t> encode(Save save) {
  ByteSink sink;
  SDL_RWops* ops = SDL_AllocRW();
  if (!ops) {
    throw std::runtime_error(SDL_GetError());
  }
  ops->size = sinkSize;
  ops->seek = sinkSeek;
  ops->read = sinkRead;
  ops->write = sinkWrite;
  ops->close = sinkClose;
  ops->hidden.unknown.data1 = &sink;
  if (save(ops) != 0) {
    throw std::runtime_error(std::string("image encoding failed: ") + SDL_GetError());
  }
  // The move is spelled out because a member of a local variable would otherwise be copied on
  // return.
  return std::move(sink.bytes);
}

} // namespace

// Accepts upper and lower case digits; without the last pair alpha is 255. "#ff8000" gives 255,
// 128, 0, 255.
Colour Colour::parse(const std::string& text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
    throw std::invalid_argument("colour must be #rrggbb or #rrggbbaa: " + text);
  }
  std::uint8_t parts[4] = {0, 0, 0, 255};
  // i takes 1, 3, 5 and, with alpha, 7, so i / 2 gives the channels 0 to 3. The length check above
  // guarantees that each pair is complete.
  for (size_t i = 1; i < text.size(); i += 2) {
    int hi = hexDigit(text[i]);
    int lo = hexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) {
      throw std::invalid_argument("colour must be #rrggbb or #rrggbbaa: " + text);
    }
    parts[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return {parts[0], parts[1], parts[2], parts[3]};
}

// Positive t moves towards white, negative t towards black, and sizes beyond 1 count as 1. A
// channel of 100 becomes 50 at -0.5 and 154 at 0.35; alpha is kept.
Colour Colour::mixed(double t) const {
  double target = t > 0 ? 255 : 0;
  double k = std::min(std::abs(t), 1.0);
  return {clampByte(r + (target - r) * k), clampByte(g + (target - g) * k), clampByte(b + (target - b) * k), a};
}

// Goes through hue, saturation and value and back, changing only the hue. Red turned by 120
// degrees lands in sector 2 and comes out green; greys have no saturation and stay as they are.
Colour Colour::turned(double degrees) const {
  double rf = r / 255.0, gf = g / 255.0, bf = b / 255.0;
  double hi = std::max({rf, gf, bf});
  double lo = std::min({rf, gf, bf});
  double delta = hi - lo;
  double hue = 0;
  if (delta > 0) {
    if (hi == rf) {
      hue = 60 * std::fmod((gf - bf) / delta, 6.0);
    } else if (hi == gf) {
      hue = 60 * ((bf - rf) / delta + 2);
    } else {
      hue = 60 * ((rf - gf) / delta + 4);
    }
  }
  // The hue found above can be as low as -60, and fmod keeps the sign of its input. Adding two
  // full turns keeps the result in 0 to 360 for turns down to -660 degrees.
  hue = std::fmod(hue + degrees + 720, 360.0);
  double sat = hi > 0 ? delta / hi : 0;
  double c = hi * sat;
  double x = c * (1 - std::abs(std::fmod(hue / 60, 2.0) - 1));
  double m = hi - c;
  double rgb[3];
  int sector = static_cast<int>(hue / 60) % 6;
  const double table[6][3] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
  for (int i = 0; i < 3; ++i) {
    rgb[i] = (table[sector][i] + m) * 255;
  }
  return {clampByte(rgb[0]), clampByte(rgb[1]), clampByte(rgb[2]), a};
}

Shape parseShape(const std::string& text) {
  if (text == "rect") {
    return Shape::Rect;
  }
  if (text == "round") {
    return Shape::Round;
  }
  if (text == "ellipse") {
    return Shape::Ellipse;
  }
  if (text == "diamond") {
    return Shape::Diamond;
  }
  if (text == "star") {
    return Shape::Star;
  }
  throw std::invalid_argument("unknown shape: " + text);
}

Painter::Painter(std::string fontPath, bool debugNames) : fontPath_(std::move(fontPath)), debugNames_(debugNames) {
  if (TTF_Init() != 0) {
    throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
  }
  // Opens one size at once, so an unusable font path fails here and not at the first word drawn.
  font(12);
}

Painter::~Painter() {
  // Fonts must be closed while SDL_ttf is still initialised, hence before TTF_Quit.
  for (auto& [size, font] : fonts_) {
    TTF_CloseFont(font);
  }
  TTF_Quit();
}

// Opens each size once and keeps it in fonts_, which owns it; callers must not close the returned
// font.
TTF_Font* Painter::font(int size) {
  auto found = fonts_.find(size);
  if (found != fonts_.end()) {
    return found->second;
  }
  TTF_Font* opened = TTF_OpenFont(fontPath_.c_str(), size);
  if (!opened) {
    throw std::runtime_error("cannot open font " + fontPath_ + ": " + TTF_GetError());
  }
  fonts_.emplace(size, opened);
  return opened;
}

// Sizes below 1 are raised to 1, so the surface can be larger than asked for. It starts fully
// transparent and blends when blitted onto another surface.
Surface Painter::blank(int width, int height) {
  Surface surface(
      SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) {
    throw std::runtime_error(std::string("SDL_CreateRGBSurface: ") + SDL_GetError());
  }
  SDL_FillRect(surface.get(), nullptr, 0);
  SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_BLEND);
  return surface;
}

void Painter::letter(SDL_Surface& target, const std::string& text, SDL_Rect area, int maxSize) {
  if (!text.empty()) {
    lettered_.push_back(text);
  }
  render(target, text, area, maxSize);
}

void Painter::caption(SDL_Surface& target, const std::string& text, SDL_Rect area, int maxSize) {
  render(target, text, area, maxSize);
}

void Painter::render(SDL_Surface& target, const std::string& text, SDL_Rect area, int maxSize) {
  if (text.empty()) {
    return;
  }
  // Leaves 3 pixels free on either side, and never less than 4 pixels of room.
  int room = std::max(area.w - 6, 4);
  int size = std::clamp(maxSize, 7, 64);
  int w = 0, h = 0;
  // Shrinks the type until the text fits on one line. Size 7 is the floor and is accepted without
  // measuring, so there the text may still be too wide.
  while (size > 7) {
    TTF_SizeUTF8(font(size), text.c_str(), &w, &h);
    if (w <= room && h <= area.h) {
      break;
    }
    --size;
  }
  SDL_Color white{255, 255, 255, 255};
  SDL_Color shadow{0, 0, 0, 200};
  auto render = [&](SDL_Color colour) {
    TTF_Font* f = font(size);
    // Measured again because the loop may end at size 7 with the extent of size 8 still in w. Only
    // text too wide at size 7 gets wrapped.
    TTF_SizeUTF8(f, text.c_str(), &w, &h);
    return Surface(w <= room ? TTF_RenderUTF8_Blended(f, text.c_str(), colour)
                             : TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), colour, static_cast<Uint32>(room)));
  };
  Surface back = render(shadow);
  Surface front = render(white);
  if (!back || !front) {
    throw std::runtime_error(std::string("TTF_Render: ") + TTF_GetError());
  }
  SDL_Rect place{area.x + (area.w - front->w) / 2, area.y + (area.h - front->h) / 2, front->w, front->h};
  // The shadow's offset grows with the type: 2 pixels at size 28, 1 pixel at size 7. It is blitted
  // first so that the white text covers it.
  int drop = std::max(1, size / 14);
  SDL_Rect offset{place.x + drop, place.y + drop, place.w, place.h};
  SDL_BlitSurface(back.get(), nullptr, &target, &offset);
  SDL_BlitSurface(front.get(), nullptr, &target, &place);
}

// Draws the word upright, centred on the plate, in the largest size whose visible pixels and
// shadow fit the tilted plate. `lift` moves it down without moving the plate, which lets button()
// carry the word along with a pressed face.
void Painter::letterUnder(SDL_Surface& target, const std::string& text, const CaptionPlate& plate, double lift) {
  lettered_.push_back(text);
  // The plate is blurred by 5 units, so its outer edge lets the art through; the word keeps clear of it.
  constexpr double kSoftEdge = 5;
  const double halfWidth = plate.width / 2 - kSoftEdge, halfHeight = plate.height / 2 - kSoftEdge;
  const double turn = std::abs(plate.degrees) * M_PI / 180;
  const double cosTurn = std::cos(turn), sinTurn = std::sin(turn);
  // Size 7 is drawn even when it does not fit, so the loop ends with a drawn word unless the
  // glyphs leave no ink.
  for (int size = std::clamp(static_cast<int>(plate.height), 7, 64); size >= 7; --size) {
    Surface front(TTF_RenderUTF8_Blended(font(size), text.c_str(), SDL_Color{255, 255, 255, 255}));
    Surface back(TTF_RenderUTF8_Blended(font(size), text.c_str(), SDL_Color{0, 0, 0, 200}));
    if (!front || !back) {
      throw std::runtime_error(std::string("TTF_Render: ") + TTF_GetError());
    }
    // The inked box: where the glyphs cover anything.
    int left = front->w, top = front->h, right = -1, bottom = -1;
    for (int y = 0; y < front->h; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(front->pixels) + y * front->pitch;
      for (int x = 0; x < front->w; ++x) {
        Uint8 r, g, b, a;
        SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], front->format, &r, &g, &b, &a);
        if (a > 0) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
    }
    // No pixel was covered, as with a word of blanks, so there is no box to centre.
    if (right < 0) {
      return;
    }
    const int drop = std::max(1, size / 14);
    // Half the box of the word and its shadow; each corner turned into the plate's frame must stay inside it.
    const double a = (right - left + 1 + drop) / 2.0, b = (bottom - top + 1 + drop) / 2.0;
    // Compares the half extents of the turned box with the plate. With a = 40, b = 10 and 30
    // degrees they are about 39.6 and 28.7; a 120 x 40 plate allows 55 and 15, so a smaller size
    // is tried.
    if (size > 7 && (a * cosTurn + b * sinTurn > halfWidth || a * sinTurn + b * cosTurn > halfHeight)) {
      continue;
    }
    const double cx = plate.x + plate.width / 2, cy = plate.y + plate.height / 2 + lift;
    // Taking off left and top centres the inked box and not the surface, whose blank margins
    // differ from word to word.
    SDL_Rect place{static_cast<int>(std::lround(cx - a - left)), static_cast<int>(std::lround(cy - b - top)), front->w,
                   front->h};
    SDL_Rect shadow{place.x + drop, place.y + drop, place.w, place.h};
    SDL_BlitSurface(back.get(), nullptr, &target, &shadow);
    SDL_BlitSurface(front.get(), nullptr, &target, &place);
    return;
  }
}

void Painter::nameTag(SDL_Surface& target, const std::string& symbol) {
  if (debugNames_) {
    letter(target, symbol, {0, target.h * 2 / 3, target.w, target.h / 3}, 14);
  }
}

// Icon and word may both be set; the word is drawn last and lies over the icon. An empty word
// draws and records nothing.
void Painter::mark(SDL_Surface& target, const Marking& marking, SDL_Rect area) {
  if (!marking.icon.empty()) {
    Canvas canvas(target);
    double size = std::min(area.w, area.h) * 0.72;
    Glyphs::draw(canvas, marking.icon, {area.x + area.w / 2.0, area.y + area.h / 2.0}, size, marking.iconColour);
  }
  letter(target, marking.word, area, area.h * 11 / 20);
}

namespace {

// Builds the region for a shape between two corners. The round corner radius is a quarter of the
// shorter side, and the star takes its size from the shorter side, so it does not stretch in a
// wide box.
Region outline(Shape shape, double x0, double y0, double x1, double y1) {
  double hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
  Point c{x0 + hw, y0 + hh};
  switch (shape) {
  case Shape::Rect:
    return Region::box(c, hw, hh);
  case Shape::Round:
    return Region::box(c, hw, hh, std::min(hw, hh) / 2);
  case Shape::Ellipse:
    return Region::ellipse(c, hw, hh);
  case Shape::Diamond:
    return Region::polygon({{c.x, y0}, {x1, c.y}, {c.x, y1}, {x0, c.y}});
  case Shape::Star:
    return Region::star(c, std::min(hw, hh), std::min(hw, hh) * 0.55, 7);
  }
  return Region::box(c, hw, hh);
}

} // namespace

Surface Painter::plate(int width, int height, Colour fill, Shape shape, const Marking& marking) {
  Surface surface = blank(width, height);
  Canvas canvas(*surface);
  // One sixteenth of the shorter side, kept between 1.5 and 4: a 32 pixel plate gets 2, a 100
  // pixel one gets 4.
  double border = std::clamp(std::min(width, height) / 16.0, 1.5, 4.0);
  Region body = outline(shape, border / 2, border / 2, width - border / 2, height - border / 2);
  canvas.outlined(body, fill, fill.mixed(-0.5), border);
  // A soft top light keeps the shapes from looking like flat cut-outs.
  Colour light = fill.mixed(0.35);
  light.a = 110;
  // The box ends at 42% of the height (0.2 + 0.22) and is wider than the plate, so the body's own
  // outline shapes the sides of the light.
  canvas.fill(body.grown(-border).within(Region::box({width / 2.0, height * 0.2}, width, height * 0.22)), light);
  mark(*surface, marking, {0, 0, width, height});
  return surface;
}

Surface Painter::glyph(int width, int height, const Marking& marking) {
  Surface surface = blank(width, height);
  mark(*surface, marking, {0, 0, width, height});
  return surface;
}

// Draws a dark base with a face over it that leaves a lip free below. Pressed, the face moves down
// by the lip and covers the base: at height 100 the lip is 9, so the face spans 0 to 91 when up
// and 9 to 100 when down. Both states keep the same surface size.
Surface Painter::button(int width, int height, Colour fill, Shape shape, bool pressed, const Marking& marking) {
  Surface surface = blank(width, height);
  Canvas canvas(*surface);
  double border = std::clamp(std::min(width, height) / 20.0, 1.5, 3.0);
  double lip = std::max(3.0, height * 0.09);
  double b = border / 2;
  canvas.outlined(outline(shape, b, lip + b, width - b, height - b), fill.mixed(-0.45), fill.mixed(-0.65), border);
  double top = pressed ? lip : 0;
  Colour face = pressed ? fill.mixed(-0.15) : fill;
  Region body = outline(shape, b, top + b, width - b, top + height - lip - b);
  canvas.outlined(body, face, fill.mixed(-0.65), border);
  Colour light = face.mixed(0.4);
  light.a = 120;
  canvas.fill(body.grown(-border).within(Region::box({width / 2.0, top}, width, (height - lip) * 0.42)), light);
  // A word with a caption plate is placed by that plate alone, and an icon in the same marking is
  // not drawn.
  if (marking.caption && !marking.word.empty()) {
    letterUnder(*surface, marking.word, *marking.caption, top);
    return surface;
  }
  int inset = static_cast<int>(std::min(width, height) * 0.12);
  // The area starts from `top`, so icon and word sink with the face.
  mark(*surface, marking,
       {inset, static_cast<int>(top) + inset / 2, width - 2 * inset, static_cast<int>(height - lip) - inset});
  return surface;
}

Surface Painter::panel(int width, int height, Colour fill, const std::string& title) {
  Surface surface = blank(width, height);
  Canvas canvas(*surface);
  canvas.outlined(Region::box({width / 2.0, height / 2.0}, width / 2.0 - 2, height / 2.0 - 2, 22), fill,
                  fill.mixed(-0.6), 4);
  // Height kept for the title; without one it is just the 14 pixel margin used on the other sides.
  // The inner field runs from here to height - 14, so a titled panel 200 high has it from 32 to
  // 186.
  double band = title.empty() ? 14 : std::min(64.0, height * 0.16);
  canvas.fill(Region::box({width / 2.0, (band + height - 14) / 2.0}, width / 2.0 - 14, (height - 14 - band) / 2.0, 14),
              fill.mixed(-0.25));
  if (!title.empty()) {
    Colour strip = fill.mixed(0.2);
    canvas.outlined(Region::box({width / 2.0, band / 2.0 + 4}, width / 2.0 - 30, band / 2.0 - 6, 12), strip,
                    fill.mixed(-0.5), 2);
    letter(*surface, title, {30, 4, width - 60, static_cast<int>(band) - 8}, static_cast<int>(band * 0.6));
  }
  return surface;
}

Surface Painter::picture(int width, int height, Colour top, Colour bottom, const std::string& text) {
  Surface surface = blank(width, height);
  SDL_PixelFormat* format = surface->format;
  for (int y = 0; y < height; ++y) {
    // Runs from 0 in the first row to 1 in the last; the lower limit of 1 avoids dividing by zero
    // for a single row.
    double t = static_cast<double>(y) / std::max(height - 1, 1);
    std::uint32_t* row = pixelRow(*surface, y);
    bool band = y > height * 0.6 && y < height * 0.75;
    for (int x = 0; x < width; ++x) {
      // Within the band, diagonal stripes alternate every 24 pixels of x + y: 0 to 23 is
      // lightened, 24 to 47 is not.
      double stripe = band && ((x + y) / 24) % 2 == 0 ? 0.12 : 0.0;
      Colour c{clampByte(top.r + (bottom.r - top.r) * t), clampByte(top.g + (bottom.g - top.g) * t),
               clampByte(top.b + (bottom.b - top.b) * t), 255};
      c = c.mixed(stripe);
      row[x] = SDL_MapRGBA(format, c.r, c.g, c.b, 255);
    }
  }
  letter(*surface, text, {0, 0, width, height}, height / 6);
  return surface;
}

// White throughout, with shape and fade held in alpha alone. Pixels outside the shape stay
// transparent.
Surface Painter::particle(int size, Shape shape) {
  Surface surface = blank(size, size);
  SDL_PixelFormat* format = surface->format;
  double half = size / 2.0;
  for (int y = 0; y < size; ++y) {
    std::uint32_t* row = pixelRow(*surface, y);
    for (int x = 0; x < size; ++x) {
      // Samples pixel centres, which keeps the picture symmetric for even and odd sizes.
      double cx = x + 0.5, cy = y + 0.5;
      if (!inside(shape, cx, cy, size, size, 0)) {
        continue;
      }
      double d = std::hypot(cx - half, cy - half) / half;
      double alpha = std::clamp(1 - d, 0.0, 1.0);
      // The square root holds the middle bright for longer than a straight fade: halfway out alpha
      // is about 180, not 128.
      row[x] = SDL_MapRGBA(format, 255, 255, 255, clampByte(255 * std::sqrt(alpha)));
    }
  }
  return surface;
}

Surface Painter::snow(int width, int height, unsigned seed) {
  Surface surface = blank(width, height);
  SDL_PixelFormat* format = surface->format;
  std::uint32_t state = 2463534242u + seed * 7919u;
  // The bright band moves down a quarter of the height per seed and wraps round: at height 400,
  // seeds 0 to 3 put it at rows 50, 150, 250 and 350, and seed 4 returns to 50.
  const int band = (seed * height / 4 + height / 8) % std::max(height, 1);
  for (int y = 0; y < height; ++y) {
    std::uint32_t* row = pixelRow(*surface, y);
    const double lift = std::abs(y - band) < height / 10 ? 50 : 0;
    for (int x = 0; x < width; ++x) {
      // xorshift: the same snow on every standard library.
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      // Grey lies between 40 and 199, or up to 249 in the band, so it does not clip. The extra 12
      // in blue can, and is then held at 255.
      const std::uint8_t grey = clampByte(40 + static_cast<double>(state % 160) + lift);
      row[x] = SDL_MapRGBA(format, grey, grey, clampByte(grey + 12.0), 255);
    }
  }
  return surface;
}

std::vector<std::uint8_t> Painter::png(SDL_Surface& surface) {
  // The 1 makes SDL_image close the stream, which is what frees the handle made in encode().
  return encode([&](SDL_RWops* ops) { return IMG_SavePNG_RW(&surface, ops, 1); });
}

std::vector<std::uint8_t> Painter::jpeg(SDL_Surface& surface, int quality) {
  return encode([&](SDL_RWops* ops) { return IMG_SaveJPG_RW(&surface, ops, 1, quality); });
}

} // namespace assetgen

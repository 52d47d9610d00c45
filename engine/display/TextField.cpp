/*
 * Lays out text in a box and draws it into a texture with SDL_ttf. Setters drop both the layout
 * and the picture through changed; layout rebuilds the first when a getter, getBounds or drawQuads
 * asks for it, and drawQuads rebuilds the second for the sink's content scale. Layout splits the
 * text into paragraphs, wraps and measures them at scale 1; drawing keeps those line breaks and
 * opens the faces at the scaled size. Measuring and drawing share the same split of a line into
 * runs, one font face to a run.
 */
#include "engine/display/TextField.h"

#include "engine/display/FontFaces.h"
#include "engine/display/SdlOwned.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

namespace engine {

namespace {

constexpr int kSmallestSize = 4;

// Decodes one code point at `i` and moves `i` past it; a broken sequence counts as one byte.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
  // The caller must pass an `i` inside the text. The lead byte tells the length, and a sequence
  // cut off by the end of the text falls back to one byte.
  const auto c = static_cast<unsigned char>(s[i]);
  const int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  if (length == 1 || i + length > s.size()) {
    ++i;
    return c;
  }
  // The mask keeps the lead byte's payload bits, and each later byte adds six: E0 B8 81 gives 0,
  // then 0x38, then 0x0E01.
  char32_t cp = c & (0x7F >> length);
  for (int k = 1; k < length; ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += length;
  return cp;
}

bool isThai(char32_t cp) {
  return cp >= 0x0E00 && cp <= 0x0E7F;
}

bool containsThai(std::string_view s) {
  for (std::size_t i = 0; i < s.size();)
    if (isThai(nextCodePoint(s, i)))
      return true;
  return false;
}

// Marks that belong to the letter before them (Thai vowels and tone marks above and below, sara am, and
// general combining accents).
bool joinsPrevious(char32_t cp) {
  return cp == 0x0E31 || cp == 0x0E33 || (cp >= 0x0E34 && cp <= 0x0E3A) || (cp >= 0x0E47 && cp <= 0x0E4E) ||
         (cp >= 0x0300 && cp <= 0x036F);
}

// Thai vowels written before their consonant: no break after them.
bool leadsNext(char32_t cp) {
  return cp >= 0x0E40 && cp <= 0x0E44;
}

// Byte offsets inside `word` where it may be broken between letter clusters.
std::vector<std::size_t> clusterBreaks(std::string_view word) {
  std::vector<std::size_t> breaks;
  char32_t previous = 0;
  for (std::size_t i = 0; i < word.size();) {
    const std::size_t at = i;
    const char32_t cp = nextCodePoint(word, i);
    // The text U+0E40, U+0E01, U+0E47, U+0E1A, three bytes each, gives only offset 9: the leading
    // vowel holds on to its consonant and the mark U+0E47 to the letter before it.
    if (at > 0 && !joinsPrevious(cp) && !leadsNext(previous))
      breaks.push_back(at);
    previous = cp;
  }
  return breaks;
}

struct Script {
  const char* name;
  bool rightToLeft;
};

// The first character from a listed script decides for the whole text. Latin letters, digits and
// punctuation are passed over, so one Thai letter after English words makes it Thai; text with no
// listed script counts as Latin.
Script scriptOf(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const char32_t cp = nextCodePoint(s, i);
    if (isThai(cp))
      return {"Thai", false};
    if ((cp >= 0x0370 && cp <= 0x03FF) || (cp >= 0x1F00 && cp <= 0x1FFF))
      return {"Grek", false};
    if (cp >= 0x0400 && cp <= 0x04FF)
      return {"Cyrl", false};
    if (cp >= 0x0900 && cp <= 0x097F)
      return {"Deva", false};
    if (cp >= 0x0600 && cp <= 0x06FF)
      return {"Arab", true};
    if ((cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3000 && cp <= 0x30FF))
      return {"Hani", false};
  }
  return {"Latn", false};
}

// Shaping follows the text's script, so the face is set up before every measure and draw.
void prepare(TTF_Font* font, std::string_view text) {
  const Script script = scriptOf(text);
  TTF_SetFontScriptName(font, script.name);
  TTF_SetFontDirection(font, script.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
}

using Faces = std::vector<TTF_Font*>;

// A stretch of a line drawn with one face of the family.
struct Run {
  TTF_Font* face;
  std::string text;
};

// Devanagari vowel signs, virama, nukta and the signs above and below.
bool isDevanagariSign(char32_t cp) {
  return (cp >= 0x0900 && cp <= 0x0903) || (cp >= 0x093A && cp <= 0x094F && cp != 0x093D) ||
         (cp >= 0x0951 && cp <= 0x0957) || cp == 0x0962 || cp == 0x0963;
}

// Spaces, marks and joiners stay with the face of the letter before them when it has them, so that a cluster
// is shaped by one face.
bool continuesRun(char32_t cp) {
  return cp == ' ' || cp == 0x200C || cp == 0x200D || joinsPrevious(cp) || isDevanagariSign(cp);
}

// Each character goes to the first face that has it; one none has stays with the run it is in.
std::vector<Run> splitRuns(const Faces& faces, std::string_view line) {
  if (line.empty())
    return {};
  if (faces.size() == 1)
    return {{faces.front(), std::string(line)}};
  std::vector<Run> runs;
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t at = i;
    const char32_t cp = nextCodePoint(line, i);
    // When no face has the character, the current run's face stays, or the first face at the start
    // of a line. A letter searches from the front again, so text returns to the first face as soon
    // as it can. If only the second face has Thai, Latin letters, a space and Thai letters give
    // two runs, with the space in the first.
    TTF_Font* face = runs.empty() ? faces.front() : runs.back().face;
    if (runs.empty() || !continuesRun(cp) || !TTF_GlyphIsProvided32(face, cp)) {
      const auto provider =
          std::find_if(faces.begin(), faces.end(), [cp](TTF_Font* f) { return TTF_GlyphIsProvided32(f, cp) != 0; });
      if (provider != faces.end())
        face = *provider;
    }
    if (runs.empty() || runs.back().face != face)
      runs.push_back({face, {}});
    runs.back().text.append(line.substr(at, i - at));
  }
  return runs;
}

int measure(const Faces& faces, const std::string& text) {
  int width = 0;
  for (const Run& run : splitRuns(faces, text)) {
    prepare(run.face, run.text);
    int w = 0, h = 0;
    TTF_SizeUTF8(run.face, run.text.c_str(), &w, &h);
    width += w;
  }
  return width;
}

// Gives at least one paragraph, so empty text has one empty line, and a final newline adds an
// empty one. Dropping "\r" makes a Windows line end count once.
std::vector<std::string> splitParagraphs(const std::string& text) {
  std::vector<std::string> paragraphs(1);
  for (char c : text) {
    if (c == '\n')
      paragraphs.emplace_back();
    else if (c != '\r')
      paragraphs.back() += c;
  }
  return paragraphs;
}

// Two spaces in a row give an empty word between them, which puts the second space back when wrap
// joins the words again.
std::vector<std::string> splitWords(const std::string& paragraph) {
  std::vector<std::string> words(1);
  for (char c : paragraph) {
    if (c == ' ')
      words.emplace_back();
    else
      words.back() += c;
  }
  return words;
}

// The longest start of `word`, cut at a cluster break, that still fits `room` after `lead`; empty when
// not even one cluster does.
std::size_t fittingCut(const Faces& faces, const std::string& lead, const std::string& word, int room) {
  // Binary search over the breaks, taking a longer start to be wider. `lo` counts the breaks known
  // to fit, and `mid` rounds up so that `lo = mid` makes progress. With breaks 3, 9, 12 and room
  // up to 9, it tries 9, then 12, and returns 9.
  const auto breaks = clusterBreaks(word);
  std::size_t lo = 0, hi = breaks.size();
  while (lo < hi) {
    const std::size_t mid = (lo + hi + 1) / 2;
    if (measure(faces, lead + word.substr(0, breaks[mid - 1])) <= room)
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo == 0 ? 0 : breaks[lo - 1];
}

// Fills each line greedily with words. A word without Thai is never cut: if it is too wide it
// stays whole on its own line and runs past the room.
std::vector<std::string> wrap(const Faces& faces, const std::string& paragraph, int room) {
  std::vector<std::string> lines;
  std::string line;
  for (std::string word : splitWords(paragraph)) {
    const std::string candidate = line.empty() ? word : line + " " + word;
    if (measure(faces, candidate) <= room) {
      line = candidate;
      continue;
    }
    if (!line.empty()) {
      // A Thai word first fills what is left of the current line; its rest goes on below as a word
      // of its own.
      std::size_t cut = containsThai(word) ? fittingCut(faces, line + " ", word, room) : 0;
      if (cut > 0) {
        lines.push_back(line + " " + word.substr(0, cut));
        word.erase(0, cut);
      } else {
        lines.push_back(line);
      }
      line.clear();
    }
    while (containsThai(word) && measure(faces, word) > room) {
      std::size_t cut = fittingCut(faces, "", word, room);
      // Even when no cluster fits, the first one is taken so that the loop ends; a single cluster
      // is left whole.
      if (cut == 0) {
        const auto breaks = clusterBreaks(word);
        if (breaks.empty())
          break;
        cut = breaks.front();
      }
      lines.push_back(word.substr(0, cut));
      word.erase(0, cut);
    }
    line = word;
  }
  // Pushed even when empty, so a blank paragraph keeps its line.
  lines.push_back(line);
  return lines;
}

using Surface = SdlOwned<SDL_Surface>;

// A run drawn in white, with its top `drop` pixels below the line's top so that it shares the line's baseline.
struct Piece {
  Surface surface;
  int drop;
};

// Returns null when SDL cannot draw or convert the run. The conversion puts the alpha where
// blendCoverage reads it, in the top eight bits.
Surface renderRun(const Run& run) {
  prepare(run.face, run.text);
  const Surface drawn{TTF_RenderUTF8_Blended(run.face, run.text.c_str(), SDL_Color{255, 255, 255, 255})};
  if (!drawn)
    return nullptr;
  return Surface{SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_ARGB8888, 0)};
}

// Adds the coverage of an ARGB surface to the alpha of a w x h RGBA canvas, its top left corner at (ox, oy).
void blendCoverage(std::vector<std::uint8_t>& canvas, int w, int h, const SDL_Surface& argb, int ox, int oy) {
  for (int row = 0; row < argb.h; ++row) {
    const int cy = oy + row;
    if (cy < 0 || cy >= h)
      continue;
    const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb.pixels) +
                                                             static_cast<std::size_t>(row) * argb.pitch);
    for (int col = 0; col < argb.w; ++col) {
      const int cx = ox + col;
      if (cx < 0 || cx >= w)
        continue;
      const unsigned a = src[col] >> 24;
      std::uint8_t& dst = canvas[(static_cast<std::size_t>(cy) * w + cx) * 4 + 3];
      // Laid over what is there, so overlapping glyphs cannot pass 255: 128 over 128 gives 128 +
      // 63 = 191.
      dst = static_cast<std::uint8_t>(a + dst * (255 - a) / 255);
    }
  }
}

} // namespace

// The result of one layout, in the field's own units before any content scale; the text bounds
// count from the box's top left corner.
struct TextField::Layout {
  std::vector<std::string> lines;
  int fontSize = 0;
  double boxWidth = 0;
  double boxHeight = 0;
  double lineAdvance = 0;
  double fontHeight = 0;
  Rectangle textBounds;
};

TextField::TextField(double width, double height, std::string text, TextFormat format)
    : text_(std::move(text)), format_(std::move(format)), width_(width), height_(height) {}

TextField::~TextField() = default;

// Each setter that alters the look must end here. Scale 0 stands for no picture, which makes the
// next drawQuads render again.
void TextField::changed() {
  layout_.reset();
  rendered_.reset();
  renderedScale_ = 0;
  markLookChanged();
}

void TextField::setText(std::string text) {
  if (text == text_)
    return;
  text_ = std::move(text);
  changed();
}

void TextField::setFormat(TextFormat format) {
  if (format == format_)
    return;
  format_ = std::move(format);
  changed();
}

void TextField::setWordWrap(bool wrap) {
  wordWrap_ = wrap;
  changed();
}

void TextField::setAutoScale(bool scale) {
  autoScale_ = scale;
  changed();
}

void TextField::setAutoSize(AutoSize autoSize) {
  autoSize_ = autoSize;
  changed();
}

void TextField::setBoxSize(double width, double height) {
  width_ = width;
  height_ = height;
  changed();
}

double TextField::boxWidth() const {
  return layout().boxWidth;
}
double TextField::boxHeight() const {
  return layout().boxHeight;
}
// The reference lasts only until the next change, which drops the layout.
const std::vector<std::string>& TextField::lines() const {
  return layout().lines;
}
double TextField::effectiveFontSize() const {
  return layout().fontSize;
}
Rectangle TextField::textBounds() const {
  return layout().textBounds;
}

const TextField::Layout& TextField::layout() const {
  if (layout_)
    return *layout_;
  auto result = std::make_unique<Layout>();
  const bool growsWide = autoSize_ == AutoSize::Horizontal || autoSize_ == AutoSize::BothDirections;
  const bool growsTall = autoSize_ == AutoSize::Vertical || autoSize_ == AutoSize::BothDirections;
  const bool wraps = wordWrap_ && !growsWide;
  int size = std::max(1, static_cast<int>(std::lround(format_.size)));
  double textWidth = 0, textHeight = 0;
  // Each pass lays the text out afresh, because a smaller size changes the line breaks too.
  // Without autoScale the first pass is the last, and a format size already at or below the limit
  // is kept as it is.
  for (;;) {
    result->lines.clear();
    const Faces faces = openFaces(format_.font, size, format_.bold);
    if (faces.empty())
      break;
    const int room = static_cast<int>(std::floor(width_));
    for (const std::string& paragraph : splitParagraphs(text_)) {
      if (wraps) {
        for (auto& line : wrap(faces, paragraph, room))
          result->lines.push_back(std::move(line));
      } else {
        result->lines.push_back(paragraph);
      }
    }
    result->fontHeight = TTF_FontHeight(faces.front());
    result->lineAdvance = TTF_FontLineSkip(faces.front()) + format_.leading;
    textWidth = 0;
    for (const auto& line : result->lines)
      textWidth = std::max<double>(textWidth, measure(faces, line));
    const auto n = static_cast<double>(result->lines.size());
    // The last line takes its full height, not the advance: 3 lines with advance 14 and height 16
    // make 2 * 14 + 16 = 44. Empty text counts as 0, though it has one line.
    textHeight = text_.empty() ? 0 : (n - 1) * result->lineAdvance + result->fontHeight;
    const bool fits = (growsWide || textWidth <= width_) && (growsTall || textHeight <= height_);
    if (!autoScale_ || fits || size <= kSmallestSize)
      break;
    --size;
  }
  result->fontSize = size;
  result->boxWidth = growsWide ? std::ceil(textWidth) : width_;
  result->boxHeight = growsTall ? std::ceil(textHeight) : height_;
  // Text larger than the box gives a negative offset when it is centred, so it sticks out equally
  // on both sides.
  const double top = format_.vAlign == VAlign::Top      ? 0
                     : format_.vAlign == VAlign::Bottom ? result->boxHeight - textHeight
                                                        : (result->boxHeight - textHeight) / 2;
  const double left = format_.hAlign == HAlign::Left    ? 0
                      : format_.hAlign == HAlign::Right ? result->boxWidth - textWidth
                                                        : (result->boxWidth - textWidth) / 2;
  result->textBounds = {left, top, textWidth, textHeight};
  layout_ = std::move(result);
  return *layout_;
}

Rectangle TextField::getBounds(const DisplayObject* targetSpace) const {
  const Layout& l = layout();
  return transformedBounds(transformationMatrixTo(targetSpace), {0, 0, l.boxWidth, l.boxHeight});
}

void TextField::drawQuads(MeshSink& sink) {
  const Layout& l = layout();
  const double scale = sink.contentScale();
  // Drawn once per look and scale; an empty field is not tried again every frame.
  if (renderedScale_ != scale) {
    rendered_.reset();
    renderedScale_ = scale;
    const int w = static_cast<int>(std::ceil(l.boxWidth * scale));
    const int h = static_cast<int>(std::ceil(l.boxHeight * scale));
    // Opened at the pixel size, so size 12 at scale 2 is drawn with 24 and not stretched.
    const Faces faces =
        openFaces(format_.font, std::max(1, static_cast<int>(std::lround(l.fontSize * scale))), format_.bold);
    if (w <= 0 || h <= 0 || faces.empty() || text_.empty())
      return;
    // White coverage; the field's colour tints it when drawn, so a colour change needs no new texture.
    std::vector<std::uint8_t> canvas(static_cast<std::size_t>(w) * h * 4, 0);
    for (std::size_t i = 0; i < canvas.size(); i += 4)
      canvas[i] = canvas[i + 1] = canvas[i + 2] = 255;
    const int baseline = TTF_FontAscent(faces.front());
    for (std::size_t n = 0; n < l.lines.size(); ++n) {
      const std::string& line = l.lines[n];
      std::vector<Piece> pieces;
      int lineWidth = 0;
      for (const Run& run : splitRuns(faces, line)) {
        if (Surface drawn = renderRun(run)) {
          lineWidth += drawn->w;
          // A face with a smaller ascent is lowered by the difference: 20 against 15 gives a drop
          // of 5.
          pieces.push_back({std::move(drawn), baseline - TTF_FontAscent(run.face)});
        }
      }
      // Runs come in reading order and are placed from the left, so a right-to-left line needs its
      // first run last.
      if (scriptOf(line).rightToLeft)
        std::reverse(pieces.begin(), pieces.end());
      // Aligned by the width really drawn, since glyphs at the scaled size need not be an exact
      // multiple of the measured ones.
      const double lineLeft = format_.hAlign == HAlign::Left    ? 0
                              : format_.hAlign == HAlign::Right ? l.boxWidth * scale - lineWidth
                                                                : (l.boxWidth * scale - lineWidth) / 2;
      int x = static_cast<int>(std::lround(lineLeft));
      const int y = static_cast<int>(std::lround((l.textBounds.y + n * l.lineAdvance) * scale));
      for (const Piece& piece : pieces) {
        blendCoverage(canvas, w, h, *piece.surface, x, y + piece.drop);
        x += piece.surface->w;
      }
    }
    rendered_ = Texture::fromPixels(w, h, std::move(canvas), scale);
    // Every change of text, format or box comes back through here, so the quad is made with the picture.
    const float bw = static_cast<float>(l.boxWidth), bh = static_cast<float>(l.boxHeight);
    // The canvas was rounded up to whole pixels, so the quad stops short of its edge: a box 10.5
    // wide at scale 1.5 covers 15.75 of 16 pixels, which makes u1 about 0.984.
    const float u1 = static_cast<float>(l.boxWidth * scale / w), v1 = static_cast<float>(l.boxHeight * scale / h);
    const float xs[] = {0, bw, 0, bw}, ys[] = {0, 0, bh, bh}, us[] = {0, u1, 0, u1}, vs[] = {0, 0, v1, v1};
    for (int i = 0; i < 4; ++i)
      mesh_.vertices[i] = {xs[i], ys[i], us[i], vs[i], format_.color, 1};
    // A bare pointer to what `rendered_` holds, so the mesh is added only while `rendered_` is
    // set.
    mesh_.texture = rendered_->data().get();
    mesh_.oneColor = true;
  }
  if (rendered_)
    sink.add(mesh_);
}

// The layout is kept and the scale cleared, so drawing the field again renders a new picture.
void TextField::dispose() {
  if (rendered_)
    rendered_->dispose();
  rendered_.reset();
  renderedScale_ = 0;
  DisplayObject::dispose();
}

} // namespace engine

#pragma once

#include "engine/display/DisplayObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };
enum class AutoSize { None, Horizontal, Vertical, BothDirections };

struct TextFormat {
  std::string font = "_sans";
  double size = 12;
  std::uint32_t color = 0x000000;
  bool bold = false;
  HAlign hAlign = HAlign::Center;
  VAlign vAlign = VAlign::Center;
  // Added to the font's normal line spacing (negative: lines closer together).
  double leading = 0;
  bool operator==(const TextFormat&) const = default;
};

// Text in a box. Lines break at "\n" and, with word wrap, at spaces; a Thai word that does not fit is broken
// between its letter clusters. With autoScale the size steps down by one until the text fits the box (never
// below 4). Its bounds are the box, whatever the glyphs cover. Each character is drawn with the first face of
// the family that has it; the line's height and baseline are the first face's. The text is shaped (HarfBuzz)
// and drawn once into a texture that is kept until something changes.
class TextField : public DisplayObject {
public:
  TextField(double width, double height, std::string text = "", TextFormat format = {});
  ~TextField() override;

  const std::string& text() const { return text_; }
  void setText(std::string text);
  const TextFormat& format() const { return format_; }
  void setFormat(TextFormat format);
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool wrap);
  bool autoScale() const { return autoScale_; }
  void setAutoScale(bool scale);
  AutoSize autoSize() const { return autoSize_; }
  void setAutoSize(AutoSize autoSize);
  // The box; with auto-size, the box follows the text.
  double boxWidth() const;
  double boxHeight() const;
  void setBoxSize(double width, double height);

  // The laid-out result: lines, the size they are drawn at and the area they cover in the box.
  const std::vector<std::string>& lines() const;
  double effectiveFontSize() const;
  Rectangle textBounds() const;

  Rectangle getBounds(const DisplayObject* targetSpace) const override;
  void drawQuads(MeshSink& sink) override;
  void dispose() override;

private:
  struct Layout;
  const Layout& layout() const;
  void changed();

  std::string text_;
  TextFormat format_;
  double width_;
  double height_;
  bool wordWrap_ = true;
  bool autoScale_ = false;
  AutoSize autoSize_ = AutoSize::None;
  mutable std::unique_ptr<Layout> layout_;
  std::shared_ptr<Texture> rendered_;
  double renderedScale_ = 0;
  // The rendered picture's quad, made with it.
  QuadMesh mesh_;
};

} // namespace engine

#pragma once

#include "engine/display/TextField.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class DisplayObject;
class Random;
class DisplayObjectContainer;
class Quad;
class Sprite;
} // namespace engine

namespace zembra {
class Movie;
}

class MovieCreator;

// What every overlay panel is built from: sounds and texts of the shell, labels and touch
// areas, the modal plate under a panel's art, and the two ways a control answers a touch.
namespace panelkit {

void playSound(const std::string& id);
const std::string& text(const std::string& key);

// A private room's name is "room" and two digits 0 to 8 when none is typed; short names take more such digits.
char roomDigit(engine::Random& random);
std::string proposedRoomName(engine::Random& random);

// What a text that takes no touches is made of: its box, `font` at `size`, white and centred unless said
// otherwise; named and placed when a name or a place is given.
struct LabelSpec {
  double width = 0;
  double height = 0;
  std::string font{};
  double size = 12;
  std::string content{};
  std::uint32_t color = 0xFFFFFF;
  engine::HAlign align = engine::HAlign::Center;
  std::string name{};
  double x = 0;
  double y = 0;
  bool bold = false;
  engine::VAlign vAlign = engine::VAlign::Center;
  double leading = 0;
  bool autoScale = false;
};

// The one maker of the shell's texts.
std::shared_ptr<engine::TextField> label(const LabelSpec& spec);
void setFont(engine::TextField& field, const std::string& font);
// An invisible area that still takes touches.
std::shared_ptr<engine::Quad> touchArea(double width, double height);
// The child movie `name` of `parent`; the art lacking it is a fault of the library.
zembra::Movie& movieChild(engine::DisplayObjectContainer& parent, const std::string& name);

// The full-screen plate of the modal panels, laid over the design area and both margins.
std::shared_ptr<engine::Quad> modalPlate(double alpha);

// A modal panel named `symbol`: the plate over the whole screen, margins included, then the library's movie
// `symbol` named "mc" at (x, y) of the design area, stopped.
std::shared_ptr<engine::Sprite> modalPanel(MovieCreator& movies, const std::string& symbol, double x, double y,
                                           std::shared_ptr<zembra::Movie>& mc, double plateAlpha = 0.85);

// A press-pattern button (a movie with "default" and "tap"): a completed press plays "click" (unless `silent`)
// and runs `action`.
void pressButton(zembra::Movie& button, std::function<void()> action, bool silent = false);
// A press-pattern area without looks: a completed press plays "click" and runs `action`.
void pressArea(engine::DisplayObject& area, std::function<void()> action);
// A control that acts on the release alone: a touch that began on it and ends, wherever it ends.
void onRelease(engine::DisplayObject& object, std::function<void()> action);

// Adds `panel` as the topmost child of the root object; a panel already there moves.
void showOnTop(engine::DisplayObject& panel);

} // namespace panelkit

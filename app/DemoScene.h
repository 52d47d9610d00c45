#pragma once

#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"

#include <memory>

namespace engine {
class Quad;
}

// What the desktop window shows until the game's own start-up is in place: a few pictures, a text, a tween
// and a button that answers press, hover and release.
class DemoScene : public engine::Sprite {
public:
  static std::shared_ptr<DemoScene> create();

private:
  void build();
  void onButtonTouch(engine::Event& event);

  std::shared_ptr<engine::Quad> buttonFace_;
  std::shared_ptr<engine::TextField> status_;
  int releases_ = 0;
};

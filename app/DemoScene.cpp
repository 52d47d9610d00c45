/*
 * Builds an 800 by 600 scene entirely from code and then lets touch events drive it. The factory
 * constructs the object and fills it once; children are added back to front, so the sky lies
 * behind the rest. After that the juggler of the current main loop moves one badge, and the
 * button's listener recolours the face and rewrites the status line through the two pointers kept
 * as members. A current main loop must therefore be set before the scene is created.
 */
#include "DemoScene.h"

#include "engine/anim/Juggler.h"
#include "engine/core/MainLoop.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/display/Texture.h"
#include "engine/display/TouchEvent.h"

#include <cmath>
#include <string>

namespace {

constexpr std::uint32_t kButtonIdle = 0x2E7D32;
constexpr std::uint32_t kButtonHover = 0x43A047;
constexpr std::uint32_t kButtonDown = 0x1B5E20;

// A round, shaded badge drawn in code, since the demo runs before any asset exists.
std::shared_ptr<engine::Texture> badge(int size, std::uint32_t rgb) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
  const double r = size / 2.0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Distance from the pixel's centre to the badge's, in radii. With size 96, r is 48: pixel
      // (0, 0) gives about 1.4 and stays transparent, while halfway to the rim d is 0.5 and shade
      // 0.75, turning a red of 229 into 171.
      const double d = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
      const double shade = d < 1 ? 1 - 0.5 * d : 0;
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      p[0] = static_cast<std::uint8_t>(((rgb >> 16) & 0xFF) * shade);
      p[1] = static_cast<std::uint8_t>(((rgb >> 8) & 0xFF) * shade);
      p[2] = static_cast<std::uint8_t>((rgb & 0xFF) * shade);
      p[3] = d < 1 ? 255 : 0;
    }
  return engine::Texture::fromPixels(size, size, std::move(rgba));
}

} // namespace

std::shared_ptr<DemoScene> DemoScene::create() {
  auto scene = std::make_shared<DemoScene>();
  scene->build();
  return scene;
}

void DemoScene::build() {
  auto sky = std::make_shared<engine::Quad>(800, 600);
  sky->setVertexColor(0, 0x1A237E);
  sky->setVertexColor(1, 0x1A237E);
  sky->setVertexColor(2, 0x4FC3F7);
  sky->setVertexColor(3, 0x4FC3F7);
  addChild(sky);

  engine::TextFormat titleFormat;
  titleFormat.font = "ArimoBold";
  titleFormat.size = 48;
  titleFormat.color = 0xFFFFFF;
  auto title = std::make_shared<engine::TextField>(800, 80, "Korvaxa 2", titleFormat);
  title->setY(40);
  addChild(title);

  const std::uint32_t colours[] = {0xE53935, 0xFDD835, 0x8E24AA};
  for (int i = 0; i < 3; ++i) {
    auto image = std::make_shared<engine::Image>(badge(96, colours[i]));
    // The names run from badge1 to badge3, and the lookup of the bobbing badge below depends on
    // them.
    image->setName("badge" + std::to_string(i + 1));
    image->setPosition(190 + i * 160, 200);
    addChild(image);
  }

  // The middle badge bobs up and down for ever.
  auto bobbing = childByName("badge2");
  engine::TweenProps bob;
  bob.y = 240;
  bob.transition = engine::transitions::easeInOut;
  bob.repeatCount = 0;
  bob.reverse = true;
  engine::MainLoop::current().juggler().tween(bobbing, 1.2, bob);

  auto button = std::make_shared<engine::Sprite>();
  button->setName("demo_bt");
  buttonFace_ = std::make_shared<engine::Quad>(240, 70, kButtonIdle);
  button->addChild(buttonFace_);
  engine::TextFormat buttonFormat = titleFormat;
  buttonFormat.size = 28;
  auto caption = std::make_shared<engine::TextField>(240, 70, "PRESS ME", buttonFormat);
  caption->setTouchable(false);
  button->addChild(caption);
  button->setPosition(280, 400);
  // The listener holds a plain this pointer, so the button must not be kept alive longer than the
  // scene.
  button->addEventListener(engine::Event::TOUCH, [this](engine::Event& e) { onButtonTouch(e); });
  addChild(button);

  engine::TextFormat statusFormat = titleFormat;
  statusFormat.size = 20;
  status_ = std::make_shared<engine::TextField>(800, 40, "Hover over the button, then press it.", statusFormat);
  status_->setName("status");
  status_->setY(500);
  addChild(status_);
}

void DemoScene::onButtonTouch(engine::Event& event) {
  // The cast is unchecked and holds because this handler is registered for TOUCH alone.
  auto& touchEvent = static_cast<engine::TouchEvent&>(event);
  auto* button = event.currentTarget();
  if (touchEvent.getTouch(*button, engine::TouchPhase::Began)) {
    buttonFace_->setColor(kButtonDown);
    status_->setText("Pressed.");
  } else if (auto ended = touchEvent.getTouch(*button, engine::TouchPhase::Ended)) {
    buttonFace_->setColor(kButtonIdle);
    // A release counts only over the button, as the game's buttons do.
    const engine::DisplayObject* hit = button->stage()->hitTest({ended->globalX, ended->globalY});
    bool over = false;
    // The hit may be a descendant such as the face, so the walk climbs the parents looking for the
    // button. A null hit skips the loop and counts as elsewhere.
    for (const engine::DisplayObject* o = hit; o; o = o->parent())
      over = over || o == button;
    if (over) {
      ++releases_;
      status_->setText("Released " + std::to_string(releases_) + (releases_ == 1 ? " time." : " times."));
    } else {
      status_->setText("Released elsewhere.");
    }
  } else if (touchEvent.getTouch(*button, engine::TouchPhase::Hover)) {
    buttonFace_->setColor(kButtonHover);
  } else if (!touchEvent.interactsWith(*button)) {
    buttonFace_->setColor(kButtonIdle);
  }
}

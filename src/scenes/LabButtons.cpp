#include "scenes/LabButtons.h"

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Event.h"
#include "game/CustomCaption.h"
#include "game/Game.h"
#include "sound/SoundManager.h"
#include "ui/PressPattern.h"
#include "utils/MovieCreator.h"
#include "zembra/display/Movie.h"

#include <algorithm>
#include <stdexcept>

namespace scenes {

namespace {

constexpr double kCaptionInset = 20;

} // namespace

zembra::Movie& childMovie(engine::DisplayObjectContainer& parent, const std::string& name) {
  auto* movie = dynamic_cast<zembra::Movie*>(parent.getChildByName(name));
  if (!movie)
    throw std::runtime_error("windows: no movie '" + name + "' in '" + parent.name() + "'");
  return *movie;
}

void pressButton(zembra::Movie& button, const std::string& sound, std::function<void()> action) {
  showButtonFrame(button, false);
  zembra::Movie* movie = &button;
  button.addEventListener(engine::Event::TOUCH, [movie, sound, action = std::move(action)](engine::Event& e) {
    if (pressCompleted(e, *movie, [movie](bool tap) { showButtonFrame(*movie, tap); })) {
      if (!sound.empty())
        Game::soundManager->playSound(sound);
      action();
    }
  });
}

void addCaption(zembra::Movie& button, const std::string& textKey, const std::string& color, double tilt) {
  if (Game::inst->gameVars.language == "eng")
    return;
  const engine::Rectangle box = button.getBounds(&button);
  // A low button keeps half its height for the caption, which may have two lines.
  const double insetY = std::min(kCaptionInset, box.height / 4);
  button.addChild(CustomCaption::create(box.x + kCaptionInset, box.y + insetY, box.width - 2 * kCaptionInset,
                                        box.height - 2 * insetY, Game::inst->_txt->text(textKey), color, tilt));
}

void addBadge(MovieCreator& movies, engine::DisplayObjectContainer& parent, const std::string& name, double x,
              double y) {
  auto badge = movies.createMovie("new_one");
  badge->setName(name);
  badge->setTouchable(false);
  badge->setPosition(x, y);
  parent.addChild(badge);
}

void removeNamed(engine::DisplayObjectContainer& parent, const std::string& name) {
  if (auto* badge = parent.getChildByName(name))
    parent.removeChild(badge, true);
}

void showLabel(zembra::Movie& movie, const std::string& label) {
  try {
    movie.goTo(label).stop();
  } catch (const std::runtime_error&) {
  }
}

} // namespace scenes

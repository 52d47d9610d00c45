#include "scenes/LabButtons.h"

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Event.h"
#include "engine/display/Filter.h"
#include "engine/display/TextField.h"
#include "game/CustomCaption.h"
#include "game/Game.h"
#include "sound/SoundManager.h"
#include "ui/PanelKit.h"
#include "ui/PressPattern.h"
#include "utils/MovieCreator.h"
#include "zembra/display/Movie.h"

#include <algorithm>
#include <stdexcept>

namespace scenes {

namespace {

constexpr double kCaptionInset = 20;
constexpr std::uint32_t kWhite = 0xFFFFFF;

} // namespace

zembra::Movie& childMovie(engine::DisplayObjectContainer& parent, const std::string& name) {
  auto* movie = dynamic_cast<zembra::Movie*>(parent.getChildByName(name));
  if (!movie)
    throw std::runtime_error("windows: no movie '" + name + "' in '" + parent.name() + "'");
  return *movie;
}

engine::TextField& fieldIn(engine::DisplayObjectContainer& parent, const std::string& name) {
  return dynamic_cast<engine::TextField&>(*parent.getChildByName(name));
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

const GeneCategory geneCategories[4] = {
    {"attack", "attack_sp", "btn_attack", 0.75, -40},
    {"defence", "defence_sp", "btn_shield", -0.25, 125},
    {"support", "support_sp", "btn_heal", 0.15, 15},
    {"special", "special_sp", "btn_special", 0, 0},
};

const GeneCategory& geneCategory(const std::string& type) {
  for (const GeneCategory& category : geneCategories)
    if (type == category.type)
      return category;
  throw std::invalid_argument("no gene category " + type);
}

// The hue turns a half turn either way at -1 and 1.
void tintBackdrop(zembra::Movie& window, const GeneCategory& category) {
  engine::ColorMatrixFilter tint;
  tint.adjustSaturation(category.saturation).adjustHue(category.hue / 180);
  childMovie(window, "attack_monik").setFilters({tint});
}

void setGeneMarks(zembra::Movie& icon, bool lock, bool isNew, bool star, bool nomoney) {
  icon.getChildByName("lock")->setVisible(lock);
  icon.getChildByName("new")->setVisible(isNew);
  icon.getChildByName("star")->setVisible(star);
  icon.getChildByName("nomoney")->setVisible(nomoney);
}

std::string upgradeMarks(int upgrade) {
  return std::string(static_cast<std::size_t>(std::clamp(upgrade, 0, 3)), '<');
}

std::shared_ptr<engine::TextField> geneText(const std::string& name, double x, double y, double width, double height,
                                            const std::string& font, double size, bool centred) {
  return panelkit::label({.width = width,
                          .height = height,
                          .font = font,
                          .size = size,
                          .color = kWhite,
                          .align = centred ? engine::HAlign::Center : engine::HAlign::Left,
                          .name = name,
                          .x = x,
                          .y = y});
}

void addDnaStrands(MovieCreator& movies, zembra::Movie& bottle) {
  for (int n = 0; n < 16; ++n) {
    auto dna = movies.createMovie("dna1");
    dna->setPosition(12, 20 + 20 * n);
    dna->setTouchable(false);
    dna->goTo(4 * n);
    dna->play();
    bottle.addChild(dna);
  }
}

} // namespace scenes

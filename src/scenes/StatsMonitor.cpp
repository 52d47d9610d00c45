/*
 * Fills a monitor container with a creature's name, level bar and six stats, and hides changes of
 * creature behind a noise movie. Creature numbers are first turned into display strings, which are
 * then written into text fields found by name. The set-up must come first, because later calls
 * rely on the fields and the noise it creates. Turning the monitor off fades the noise in; an
 * update writes the new texts beneath it and fades it out again.
 */
#include "scenes/StatsMonitor.h"

#include "engine/anim/ClockScope.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "game/Game.h"
#include "model/creatures/PlayableCreature.h"
#include "utils/MovieCreator.h"
#include "zembra/display/Movie.h"

#include <cmath>

namespace {

constexpr std::uint32_t kOrange = 0xD87000;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kGreen = 0x1E8C1E;
constexpr std::uint32_t kBrown = 0x6C4020;

// Halves go up.
long long nearest(double x) {
  return static_cast<long long>(std::floor(x + 0.5));
}

// Whole values print without a point. Others lose their trailing zeros: 12.5 becomes "12.500000",
// then "12.5". The whole ones leave early because trimming "12.000000" would keep the point.
std::string number(double value) {
  if (value == std::floor(value))
    return std::to_string(static_cast<long long>(value));
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  return text;
}

// Label key and value name of each pair, with its grid cell: ATTACK LIFE / CRIT DEFENSE / HEAL EVASION.
struct Pair {
  const char* label;
  const char* labelKey;
  const char* value;
  // A pointer to member, so that one loop can write each value into its field.
  std::string StatsMonitor::Values::*field;
  int column;
  int row;
};

const Pair kPairs[] = {
    {"l_txt", "life_monitor_txt", "_l_txt", &StatsMonitor::Values::life, 1, 0},
    {"a_txt", "attack_monitor_txt", "_a_txt", &StatsMonitor::Values::attack, 0, 0},
    {"d_txt", "defence_monitor_txt", "_d_txt", &StatsMonitor::Values::defence, 1, 1},
    {"c_txt", "crit_monitor_txt", "_c_txt", &StatsMonitor::Values::crit, 0, 1},
    {"e_txt", "evasion_monitor_txt", "_e_txt", &StatsMonitor::Values::evasion, 1, 2},
    {"h_txt", "heal_monitor_txt", "_h_txt", &StatsMonitor::Values::heal, 0, 2},
};

} // namespace

StatsMonitor::Values StatsMonitor::valuesOf(const PlayableCreature& creature) {
  return {creature.getCreatureName(), number(creature.life),     number(creature.attack), blocked(creature.defence),
          percent(creature.crit),     percent(creature.evasion), number(creature.heal)};
}

// The fill is exp over level * ((level - 1) * 50 + 100). At level 3 that divisor is 3 * 200 = 600,
// so 150 exp fills 0.25 of the bar. The level must be at least 1, as 0 makes the divisor 0; taking
// it as a double keeps the division fractional.
StatsMonitor::Level StatsMonitor::levelOf(const PlayableCreature& creature) {
  const double level = creature.level;
  return {Game::inst->_txt->text("lvl_monitor_txt"), std::to_string(creature.level),
          creature.exp / (level * ((level - 1) * 50 + 100)), "expSprite", "menu_level_bar_mc"};
}

// A lower defence shows a higher percentage: 0.85 reads "15%" and 1 reads "0%".
std::string StatsMonitor::blocked(double defence) {
  return std::to_string(100 - nearest(defence * 100)) + "%";
}

// 0.125 gives 12.5, which rounds up to "13%".
std::string StatsMonitor::percent(double fraction) {
  return std::to_string(nearest(fraction * 100)) + "%";
}

StatsMonitor::StatsMonitor(engine::DisplayObjectContainer& monitor, MovieCreator& movies, engine::ClockScope& clock)
    : monitor_(monitor), movies_(movies), clock_(clock) {}

std::shared_ptr<engine::TextField> StatsMonitor::field(const panelkit::LabelSpec& spec) {
  auto text = panelkit::label(spec);
  monitor_.addChild(text);
  return text;
}

void StatsMonitor::setupMonitor(const Level& level, const Values& values) {
  const std::string& font = Game::inst->currentFontFamily;
  auto name = field(
      {.width = 200, .height = 33, .font = font, .size = 25, .color = kOrange, .name = "name_txt", .x = 50, .y = 12});
  name->setBoxSize(200, 30);
  // A long name is scaled down to fit the box instead of being cut.
  name->setAutoScale(true);
  field({.width = 50,
         .height = 23,
         .font = font,
         .size = 15,
         .content = level.label,
         .color = kBlack,
         .align = engine::HAlign::Left,
         .name = "lvl_txt",
         .x = 20,
         .y = 54});

  auto barSprite = std::make_shared<engine::Sprite>();
  barSprite->setName(level.sprite);
  barSprite->setPosition(75, 58);
  auto bar = movies_.createMovie("menu_level_bar_mc");
  bar->setName(level.barName);
  // May be null when the movie has no such child; setFill then does nothing.
  fill_ = bar->getChildByName("bar");
  setFill(level.fill);
  barSprite->addChild(bar);
  monitor_.addChild(barSprite);
  // Added after the bar at the same x, so the level number is drawn over it.
  field({.width = 160,
         .height = 23,
         .font = "A_Machine",
         .size = 15,
         .content = level.number,
         .color = kBrown,
         .name = "_lvl_txt",
         .x = 75,
         .y = 54});

  for (const Pair& pair : kPairs) {
    // Cells are 140 by 36 units: evasion, in column 1 and row 2, lands at 160, 162.
    const double x = 20 + 140 * pair.column;
    const double y = 90 + 36 * pair.row;
    auto label = field({.width = 80,
                        .height = 23,
                        .font = font,
                        .size = 15,
                        .content = Game::inst->_txt->text(pair.labelKey),
                        .color = kBlack,
                        .align = engine::HAlign::Left,
                        .name = pair.label,
                        .x = x,
                        .y = y});
    // Must come before the label's width is read below, so that the value starts 4 units after the
    // text whatever the language.
    label->setAutoSize(engine::AutoSize::Horizontal);
    field({.width = 60,
           .height = 23,
           .font = "A_Machine",
           .size = 15,
           .color = kGreen,
           .align = engine::HAlign::Left,
           .name = pair.value,
           .x = x + label->width() + 4,
           .y = y});
  }
  write(values);

  // Added last to cover all the texts, and untouchable so that it does not take touches meant for
  // what is below.
  noise_ = movies_.createMovie("shop_noise_mc");
  noise_->setName("monitorNoise");
  noise_->setPosition(10, 50);
  noise_->setTouchable(false);
  monitor_.addChild(noise_);
}

void StatsMonitor::setFill(double fill) {
  if (fill_)
    fill_->setScaleX(fill);
}

void StatsMonitor::write(const Values& values) {
  // The casts and lookups are unchecked: each name must belong to a text field made by
  // setupMonitor.
  static_cast<engine::TextField*>(monitor_.getChildByName("name_txt"))->setText(values.name);
  for (const Pair& pair : kPairs)
    static_cast<engine::TextField*>(monitor_.getChildByName(pair.value))->setText(values.*pair.field);
}

void StatsMonitor::turnOffMonitor() {
  // Drops a fade-out still waiting or running, whose completion would hide the noise again.
  clock_.juggler().removeTweens(noise_.get());
  noise_->setVisible(true);
  noise_->setAlpha(0);
  clock_.tween(noise_, 0.5, {.alpha = 1, .transition = engine::transitions::easeInBounce});
}

// The texts change at once, while the noise stays for 0.7 s and then takes 0.5 s to fade, so the
// monitor is clear after 1.2 s. For the new values to appear from behind the noise, turnOffMonitor
// has to come first.
void StatsMonitor::updateMonitor(const Values& values) {
  write(values);
  clock_.juggler().removeTweens(noise_.get());
  clock_.tween(noise_, 0.5,
               {.alpha = 0, .delay = 0.7, .transition = engine::transitions::easeOutBounce, .onComplete = [this] {
                  noise_->setVisible(false);
                }});
}

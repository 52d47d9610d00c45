/*
 * Draws the bonus chain as four day pictures, credits the reward and later reveals it. The
 * constructor does the drawing, shows the window, credits and saves, then schedules
 * showCollectDay. That call lifts the grey from the current day, lists the reward in a tooltip and
 * makes the collect button visible. Tapping the button only closes the tooltip and window, so the
 * reward does not depend on it.
 */
#include "ui/DailyRewardWindow.h"

#include "engine/display/Filter.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "game/Game.h"
#include "game/Main.h"
#include "model/DailyBonus.h"
#include "particles/ParticleManager.h"
#include "ui/PanelKit.h"
#include "ui/Ui.h"
#include "utils/MovieCreator.h"
#include "zembra/display/Movie.h"

#include <string>

using namespace panelkit;

namespace {

constexpr std::uint32_t kTodayGreen = 0x32B82D;

engine::ColorMatrixFilter greyed() {
  engine::ColorMatrixFilter filter;
  filter.adjustSaturation(-0.95);
  return filter;
}

std::shared_ptr<engine::TextField> fixedText(double width, double height, double size, const std::string& content,
                                             std::uint32_t color = 0xFFFFFF) {
  // The window's texts are fixed English in every language.
  return label({.width = width,
                .height = height,
                .font = "A_Machine",
                .size = size,
                .content = content,
                .color = color,
                .autoScale = true});
}

} // namespace

DailyRewardWindow::DailyRewardWindow(Ui& ui, MovieCreator& movies, const DailyReward& obj) : ui_(ui) {
  window = modalPanel(movies, "daily_bonus", 0, 0, art_);
  window->setName("dailyReward_sp");
  // Centred in the 800 by 600 stage, then shifted by the side margin: art 600 wide lands at margin
  // + 100.
  art_->setPosition(Main::margin() + (800 - art_->width()) / 2, (600 - art_->height()) / 2);
  zembra::Movie& collect = movieChild(*art_, "collect_bt");
  // Hidden until showCollectDay, so the window cannot be closed by its button before the reward is
  // revealed.
  collect.setVisible(false);
  pressButton(collect, [this] { onCollectDailyReward(); });

  const int chain = Game::inst->gameVars.bonusChain;
  auto title = fixedText(400, 50, 40, "DAILY BONUS");
  title->setPosition(100, 20);
  art_->addChild(title);
  auto line = fixedText(520, 40, 30, "GET A BETTER REWARD EVERY DAY!");
  line->setPosition(40, 70);
  art_->addChild(line);
  for (int n = 1; n <= 4; ++n) {
    const std::string day = std::to_string(n);
    engine::DisplayObject& picture = *art_->getChildByName("d" + day);
    engine::DisplayObject& frame = *art_->getChildByName("frame" + day);
    // The chain counts the days already collected. With a chain of 2, days 1 and 2 are ticked, day
    // 3 reads TODAY in green and day 4 reads DAY 4 in white.
    const bool today = n == chain + 1;
    auto dayLabel = fixedText(110, 36, 30, today ? "TODAY" : "DAY " + day, today ? kTodayGreen : 0xFFFFFF);
    dayLabel->setName("day" + day + "_txt");
    dayLabel->setPosition(frame.x(), frame.y() - 40);
    art_->addChild(dayLabel);
    const bool collected = n <= chain;
    movieChild(*art_, "d" + day + "_check").goTo(collected ? "tap" : "default").stop();
    // All frames start grey, and so do the pictures of days not yet collected, today's included;
    // showCollectDay clears both for the day it reveals.
    frame.setFilters({greyed()});
    if (!collected)
      picture.setFilters({greyed()});
  }
  showOnTop(*window);
  // The map has already advanced the chain in the record; crediting at once means no exit save in the next two
  // seconds can store the advanced chain without the reward. Only the showing waits.
  DailyBonus::credit(Game::inst->gameVars, ui_.items(), obj, [] { Game::inst->writeSO(); });
  // The window may be destroyed within the two seconds. The weak pointer expires with alive_, so
  // the handler checks it before touching this; obj is captured by copy because the caller's
  // reference may be gone by then.
  ui_.clock().delayCall(
      [this, alive = std::weak_ptr<bool>(alive_), no = chain + 1, obj] {
        if (!alive.expired())
          showCollectDay(no, obj);
      },
      2);
}

DailyRewardWindow::~DailyRewardWindow() {
  // The collect handler captures this, so a window still on screen is taken down with the object.
  if (window->parent())
    window->removeFromParent(true);
}

void DailyRewardWindow::showCollectDay(int no, const DailyReward& obj) {
  Game& game = *Game::inst;
  if (game.currentShowingScene == "scenes::MapScene")
    ui_.refreshUp();

  const std::string day = std::to_string(no);
  zembra::Movie& check = movieChild(*art_, "d" + day + "_check");
  playSound("use");
  if (game.particleManager)
    game.particleManager->addBurstParticle(*art_, "hit_electric", check.x(), check.y() - 100);
  movieChild(*art_, "collect_bt").setVisible(true);
  check.goTo("tap").stop();
  // Clearing the filters gives the day its colours back, matching the tick just set.
  art_->getChildByName("frame" + day)->setFilters({});
  art_->getChildByName("d" + day)->setFilters({});

  std::string body = "Your Day " + day + " reward:\n";
  if (obj.money > 0)
    body += "+ " + std::to_string(obj.money) + " Coins\n";
  if (obj.battery > 0)
    body += "Battery: " + std::to_string(obj.battery) + "\n";
  // The line names every basic gem the day pays, not only the first kind.
  const int basic = obj.gems[0] + obj.gems[1] + obj.gems[2];
  // Lines for zero amounts are left out. Gems of 1, 2, 0 and 1 give "+ 3 Basic Resources" and "+ 1
  // Special Resources".
  if (basic > 0)
    body += "+ " + std::to_string(basic) + " Basic Resources\n";
  if (obj.gems[3] > 0)
    body += "+ " + std::to_string(obj.gems[3]) + " Special Resources";
  ui_.showTip(true, "Collect Reward", body, 580, 487, true, "left", 0.75);
}

void DailyRewardWindow::onCollectDailyReward() {
  // The tooltip is shown through Ui rather than as part of this window, so it has to be closed
  // separately.
  ui_.showTip(false);
  window->removeFromParent(true);
}

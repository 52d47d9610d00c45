/*
 * Shows one cup as an overlay of five fight rows and lets the player start a fight, replay the cup
 * or go back to the map. The nodes are built once, hidden, and every opening refills the same
 * rows, finding their parts by child name. Each row carries its fight ticket in `tmpObj`, which
 * the press handlers read back, so filling must come before a press. After a won fight the rows
 * are first drawn without the new result, then two delayed animations on the map's clock mark the
 * win and open the next fight.
 */
#include "scenes/CupPanel.h"

#include "engine/display/Quad.h"
#include "engine/display/TextField.h"
#include "game/Game.h"
#include "game/Main.h"
#include "model/FightEntry.h"
#include "model/FightTicket.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/CupLevel.h"
#include "model/creatures/PlayableCreature.h"
#include "scenes/MapKit.h"
#include "scenes/MapScene.h"
#include "ui/PanelKit.h"
#include "ui/PressPattern.h"
#include "ui/Ui.h"
#include "utils/MovieCreator.h"
#include "zembra/display/Movie.h"

#include <stdexcept>

namespace scenes {

using namespace mapkit;
using panelkit::label;

namespace {

// The look of the overlay's modal plate: dark blue-black, 85 % opaque.
constexpr std::uint32_t kPlateColor = 0x070C17;
constexpr double kPlateAlpha = 0.85;

} // namespace

CupPanel::CupPanel(MapScene& map) : map_(map) {
  const double mX = Main::margin();
  torn_mc = std::make_shared<engine::Sprite>();
  torn_mc->setName("torn_mc");
  torn_mc->setX(-mX);
  // The overlay starts at -mX, so the plate covers both side margins: with mX = 50 it spans -50 to
  // 850. Children add mX to get back to design coordinates.
  auto plate = std::make_shared<engine::Quad>(800 + 2 * mX, 600, kPlateColor);
  plate->setAlpha(kPlateAlpha);
  torn_mc->addChild(plate);
  for (int i = 0; i < 5; ++i) {
    auto row = map_._movieCreator->createMovie("torn_it");
    row->setName("torn_it" + std::to_string(i));
    row->setPosition(mX + 120, 60 + 90 * i);
    row->addChild(label({.width = 300,
                         .height = 38,
                         .font = Game::inst->currentFontFamily,
                         .size = 28,
                         .align = engine::HAlign::Left,
                         .name = "name_txt",
                         .x = 84,
                         .y = 4,
                         .bold = true,
                         .autoScale = true}));
    row->addChild(label({.width = 150,
                         .height = 28,
                         .font = "Anton",
                         .size = 20,
                         .color = 0x000000,
                         .align = engine::HAlign::Left,
                         .name = "level_txt",
                         .x = 84,
                         .y = 44}));
    row->addChild(label({.width = 60,
                         .height = 28,
                         .font = "Anton",
                         .size = 18,
                         .content = "RISK:",
                         .name = "risk_label",
                         .x = 236,
                         .y = 44}));
    row->addChild(
        label({.width = 70, .height = 28, .font = "Anton", .size = 18, .name = "risk_txt", .x = 296, .y = 44}));
    // The cost sits inside the "fight" movie, so hiding that movie on a row hides the cost too.
    movieIn(*row, "fight")
        .addChild(label({.width = 34,
                         .height = 28,
                         .font = "Anton",
                         .size = 20,
                         .content = std::to_string(FightEntry::energyCost),
                         .name = "ecost_txt",
                         .x = 78,
                         .y = 14}));
    torn_mc->addChild(row);
  }
  auto back = map_._movieCreator->createMovie("menu_back_btn_1");
  back->setName("btn_back");
  back->setPosition(mX + 20, 525);
  showButtonFrame(*back, false);
  caption(*back, "btn_back", "orange", -5);
  onPress(*back, [this] { onBackButtonTornTriggered(); });
  torn_mc->addChild(back);

  auto lab = map_._movieCreator->createMovie("menu_tolab_btn_1");
  lab->setName("btn_lab");
  lab->setPosition(mX + 630, 525);
  showButtonFrame(*lab, false);
  caption(*lab, "btn_tolabmap", "pink", 0);
  onPress(*lab, [this] { map_.onLabButtonTriggered(); });
  torn_mc->addChild(lab);

  _replay = map_._movieCreator->createMovie("replay_tour_btn_1");
  _replay->setName("btn_replay");
  _replay->setPosition(mX + 325, 525);
  showButtonFrame(*_replay, false);
  auto cost = label({.width = 46,
                     .height = 24,
                     .font = "Anton",
                     .size = 18,
                     .content = std::to_string(WorldCup::replayPrice),
                     .name = "cost_txt",
                     .x = 100,
                     .y = 34});
  _replay->addChild(cost);
  engine::DropShadowFilter shadow;
  shadow.distance = 1;
  cost->setFilters({shadow});
  onPress(*_replay, [this] { onTornItPlayAgainButtonTriggered(); });
  torn_mc->addChild(_replay);
  torn_mc->setVisible(false);
}

// Bounds are inclusive: for a player at level 10, enemies up to 10 are LOW, 11 to 13 MID, and 14
// or more HIGH.
CupPanel::RiskLevel CupPanel::calculateRiskLevel(int enemyLvl) const {
  if (enemyLvl <= map_._player->level)
    return {"LOW", 0x00CC00};
  if (enemyLvl <= map_._player->level + 3)
    return {"MID", 0xFFCC00};
  return {"HIGH", 0xFF0000};
}

// Removing under the same key first keeps a row at one listener however often it is refilled; a
// second one would start the fight twice. The handler holds the row by reference, so the row must
// outlive it.
void CupPanel::setRowTouch(zembra::Movie& row, bool on) {
  const engine::ListenerKey key{this, 200};
  row.removeEventListener(engine::Event::TOUCH, key);
  if (on)
    row.addEventListener(engine::Event::TOUCH, key, [this, &row](engine::Event& event) {
      if (releasedOn(event, row))
        onTornItButtonTriggered(row);
    });
}

// Fills the rows for cup `id` and shows the overlay. With `justUnlocked`, the row
// `justUnlockedEnemy` is drawn as still unbeaten and no row takes presses until the unlock
// animation runs. An id that finds no cup returns before any row is touched.
void CupPanel::setupTorn(const std::string& id, bool justUnlocked, int justUnlockedEnemy) {
  Game::inst->_ui->showTutorialTip(false);
  playSound("click");
  Game::inst->doAds("bannerVisibleFalse");
  const auto found = map_._player->worldCup.getTournamentById(id);
  if (!std::holds_alternative<CupLevel*>(found))
    return;
  const CupLevel& cup = *std::get<CupLevel*>(found);
  // Any row not drawn as completed clears this, so replay is offered only when all five are.
  bool replayOffered = true;
  _replay->setVisible(false);
  zembra::Movie* selected = nullptr;
  int toUnlock = -1;
  const auto& roster = CreaturesManager::inst->enemyCreatures;
  for (int i = 0; i < 5; ++i) {
    zembra::Movie& row = movieIn(*torn_mc, "torn_it" + std::to_string(i));
    const CupFight& fight = cup.enemies.at(static_cast<std::size_t>(i));
    map_._clock.delayCall([] { playSound("swoosh"); }, 0.1 * i);
    // Raising the rows in turn restores their order from 0 to 4, undoing the raise of the selected
    // row at an earlier opening.
    torn_mc->setChildIndex(&row, torn_mc->numChildren() - 1);
    const double restX = Main::margin() + 120;
    // A slide left from a quick reopening would fight the new one over x and alpha. Rows start 120
    // units right of rest and follow each other by 0.1 s, row 4 at 0.4 s.
    map_._clock.juggler().removeTweens(&row);
    row.setX(restX + 120);
    row.setAlpha(0);
    engine::TweenProps slide;
    slide.x = restX;
    slide.alpha = 1;
    slide.delay = 0.1 * i;
    slide.transition = engine::transitions::easeOutBack;
    map_._clock.tween(row.shared_from_this(), 0.3, slide);

    // Rows are reused, so the grey of an earlier opening has to go before the state is chosen
    // again.
    row.setFilters({});
    const EnemyRecord* enemy = roster.returnCreatureById(fight.id);
    if (!enemy)
      throw std::runtime_error("no enemy " + fight.id);
    row.tmpObj = FightTicket::cupFight(id, *enemy, fight.reward);
    // Off by default; a row that was playable last time must not stay pressable once its fight is
    // done.
    setRowTouch(row, false);

    static_cast<engine::TextField&>(childIn(row, "name_txt")).setText(text(enemy->name));
    static_cast<engine::TextField&>(childIn(row, "level_txt")).setText("LEVEL: " + std::to_string(enemy->level));
    const RiskLevel risk = calculateRiskLevel(enemy->level);
    auto& riskTxt = static_cast<engine::TextField&>(childIn(row, "risk_txt"));
    riskTxt.setText(risk.txt);
    engine::TextFormat riskFormat = riskTxt.format();
    riskFormat.color = risk.color;
    riskTxt.setFormat(riskFormat);

    show(row, "fight", false);
    zembra::Movie& dead = movieIn(row, "dead");
    dead.setVisible(false);
    dead.goTo("idle").stop();
    movieIn(row, "icon").goTo(fight.id).stop();
    const bool finalFight = i == 4;
    show(row, "crown", finalFight);
    movieIn(row, "bg").goTo(finalFight ? "gold" : "idle").stop();
    zembra::Movie& progress = movieIn(row, "progress");
    zembra::Movie& state = movieIn(row, "state");
    // Row 0 has no predecessor, and the `i > 0` test keeps the index from going below zero.
    const bool previousDone = i > 0 && cup.enemies.at(static_cast<std::size_t>(i - 1)).completed;

    if (fight.completed && i != justUnlockedEnemy) {
      dead.setVisible(true);
      // After a win the older marks appear finished, so that only the new one is seen to animate.
      if (justUnlocked)
        dead.goTo("ani_stop").stop();
      else
        dead.goTo("ani").playTo("ani_stop");
      progress.goTo("ok").stop();
      state.goTo("completed").stop();
    } else {
      replayOffered = false;
      // The delayed call keeps a reference to the cup, so the player's cup data must stay in place
      // until it runs.
      if (justUnlocked && i == justUnlockedEnemy)
        map_._clock.delayCall([this, &cup, i] { playCompleteAnimation(cup, i); }, 0.5);
      progress.goTo("idle").stop();
      // In a plain opening this picks the first open fight: with 0 and 1 beaten, row 2 is next and
      // rows 3 and 4 are locked.
      if (i == 0 || (previousDone && !justUnlocked)) {
        state.goTo("next").playChildrenOnly();
        if (!justUnlocked) {
          show(row, "fight", true);
          setRowTouch(row, true);
          selected = &row;
        }
      } else {
        state.goTo("locked").stop();
        // The last match wins. If enemy 1 was just beaten, row 1 sets 1 because 0 is done, then
        // row 2 sets 2 because 1 is done, and row 2 is the one unlocked.
        if (previousDone)
          toUnlock = i;
        if (!cup.completed)
          row.setFilters({desaturated()});
      }
    }
    // A cup marked completed keeps its "ok" progress on all rows, even those drawn as next or
    // locked.
    if (cup.completed)
      progress.goTo("ok").stop();
  }
  if (replayOffered) {
    zembra::Movie& first = movieIn(*torn_mc, "torn_it0");
    selected = &first;
    // The replay button borrows the first row's ticket, from which its handler takes the cup's id.
    _replay->tmpObj = first.tmpObj;
    _replay->setVisible(true);
  }
  if (!justUnlocked) {
    if (selected) {
      torn_mc->setChildIndex(selected, torn_mc->numChildren() - 1);
      glow(*selected);
    }
  } else if (toUnlock >= 0) {
    // At 1 s this follows the completion animation, which starts at 0.5 s.
    map_._clock.delayCall([this, &cup, toUnlock] { playUnlockAnimation(cup, toUnlock); }, 1);
  }
  // The map beneath must not react while the overlay is open; the back button reverses these
  // settings.
  map_.map_mc->setTouch(false);
  map_.ui_mc->setVisible(false);
  torn_mc->setVisible(true);
  torn_mc_visible = true;
  zembra::Movie& lab = movieIn(*torn_mc, "btn_lab");
  map_.markLabButton(lab);
  // The tip takes design coordinates, so the margin comes off: a button at mX + 630, 525 gives
  // 770, 427.
  if (tutorial().map_2 == 0)
    Game::inst->_ui->showTutorialTip(true, text("tut_text"), text("tut_clickLab"), lab.x() - Main::margin() + 140,
                                     lab.y() - 98, "bottom-left", torn_mc.get());
}

// Brings the row to the state that setupTorn gives older wins, clearing its grey, then may ask for
// a rating. No request follows if the tutorial's `rate` is set or the enemy is "europe1-1"; iOS
// takes its own route and returns before the dialog.
void CupPanel::playCompleteAnimation(const CupLevel& cup, int index) {
  zembra::Movie& row = movieIn(*torn_mc, "torn_it" + std::to_string(index));
  zembra::Movie& dead = movieIn(row, "dead");
  dead.setVisible(true);
  dead.goTo("ani").playTo("ani_stop");
  movieIn(row, "progress").goTo("ok").stop();
  movieIn(row, "state").goTo("completed").stop();
  row.setFilters({});
  playSound("arm6");
  if (tutorial().rate || cup.enemies.at(static_cast<std::size_t>(index)).id == "europe1-1")
    return;
  if (onIos()) {
    Game::inst->doAds("showIOSRate");
    return;
  }
  tutorialSteps().onRatingAsked([] { Game::inst->writeSO(); });
  map_._clock.delayCall([] { Game::inst->_ui->showYesNo(true, "rate1", "rate1"); }, 0.85);
}

// Makes the locked row playable; it is the first to accept presses after a win.
void CupPanel::playUnlockAnimation(const CupLevel&, int index) {
  zembra::Movie& row = movieIn(*torn_mc, "torn_it" + std::to_string(index));
  movieIn(row, "state").goTo("next").playChildrenOnly();
  show(row, "fight", true);
  setRowTouch(row, true);
  glow(row);
  playSound("open");
}

void CupPanel::onTornItButtonTriggered(zembra::Movie& row) {
  map_.mapTutorialStepAtLeaving();
  // Energy is charged before anything commits to the fight; without enough, the player stays here
  // and the selected ticket is unchanged.
  if (FightEntry::charge(Game::inst->gameVars, [] { Game::inst->writeSO(); }) == FightEntryOutcome::NoEnergy) {
    Game::inst->_ui->showEnergyWindow();
    return;
  }
  playSound("click");
  map_.updateUp();
  Game::inst->selectedTournament = std::any_cast<FightTicket>(row.tmpObj);
  Game::inst->_ui->showTutorialTip(false);
  map_.leaveTo("BattleScene");
}

void CupPanel::onTornItPlayAgainButtonTriggered() {
  playSound("refresh");
  GameVars& vars = Game::inst->gameVars;
  // A copy, because setupTorn takes the id by reference while it replaces the tickets in `tmpObj`.
  const auto ticket = std::any_cast<FightTicket>(_replay->tmpObj);
  if (!map_._player->worldCup.replayCup(ticket.tournament, vars.money)) {
    Game::inst->_ui->showYesNo(true, "nomoney", "showShopMoneyPack1");
    return;
  }
  map_.updateUp();
  _replay->setVisible(false);
  // There may be no such dot. Its movie swaps the small background and the "_1" progress parts for
  // the full set, so the map behind matches the restarted cup.
  if (lastLevelDot) {
    zembra::Movie& btn = movieIn(*lastLevelDot, "btn");
    show(btn, "bg_small", false);
    show(btn, "bg", true);
    for (int k = 1; k <= 5; ++k) {
      show(btn, "pb" + std::to_string(k) + "_1", false);
      show(btn, "pb" + std::to_string(k), true);
    }
  }
  Game::inst->writeSO();
  setupTorn(ticket.tournament);
}

void CupPanel::onBackButtonTornTriggered() {
  playSound("click");
  Game::inst->doAds("bannerVisibleTrue");
  map_.map_mc->setTouch(true);
  map_.ui_mc->setVisible(true);
  torn_mc->setVisible(false);
  torn_mc_visible = false;
  map_.challengesTutorial();
}

} // namespace scenes

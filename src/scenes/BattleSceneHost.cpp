/*
 * Connects the fight's engine and view to the game's shared services. Sounds and particles go
 * through the view's delay helper, tips are placed where the view last aimed or where it finds a
 * named control, and the rest passes to Game, its overlay, the results or the PvP link. The
 * results must be attached before the fight's end is reported, while the PvP link may stay absent.
 */
#include "scenes/BattleSceneHost.h"

#include "engine/display/Geometry.h"
#include "engine/display/Sprite.h"
#include "game/Game.h"
#include "game/Main.h"
#include "online/PvpFight.h"
#include "particles/ParticleManager.h"
#include "scenes/BattleResults.h"
#include "scenes/BattleSceneView.h"
#include "sound/SoundManager.h"
#include "ui/Ui.h"

namespace scenes {

namespace {

// The tutorial tip's arrow reaches this far from the tip's centre, sideways and down.
constexpr double kTipArrowX = 110;
constexpr double kTipArrowY = 95;

} // namespace

void BattleSceneHost::playSound(const std::string& what, bool stopBgSound, double delay) {
  // A delay of zero or less plays at once, inside this call. The sound manager is looked up when
  // the sound is due, and stopping the music waits for the same moment.
  _view.later(delay, [what, stopBgSound] {
    if (!Game::soundManager)
      return;
    if (stopBgSound)
      Game::soundManager->stopBgSound();
    Game::soundManager->playSound(what);
  });
}

void BattleSceneHost::addBurstParticle(const std::string& id, double x, double y, double delay) {
  _view.later(delay, [this, id, x, y] {
    if (Game::inst->particleManager)
      Game::inst->particleManager->addBurstParticle(_scene, id, x, y);
  });
}

std::string BattleSceneHost::getText(const std::string& key) const {
  return Game::inst->_txt->text(key);
}

void BattleSceneHost::showLoading(double ratio) {
  Game::inst->showLoading(ratio);
}

void BattleSceneHost::goGC() {
  Game::inst->goGC();
}

void BattleSceneHost::showTip(bool show, const std::string& title, const std::string& text, bool unSelectEnergyBtns) {
  Ui* ui = Game::inst->_ui.get();
  if (show) {
    // The position comes from the view's last aimTip call, so the control has to be aimed at
    // before the tip is shown.
    if (ui)
      ui->showTip(true, title, text, _view.tipAim().x, _view.tipAim().y, unSelectEnergyBtns, _view.tipAim().arrow);
    return;
  }
  if (ui)
    ui->showTip(false, "", "", 0, 0, unSelectEnergyBtns);
  // Hiding clears the mana preview also when no tooltip was shown, so a press dragged away leaves none lit.
  if (unSelectEnergyBtns)
    _view.selectEnergyBtns(false, 0);
}

void BattleSceneHost::showTutorialTip(bool show, const std::string& textKey, const std::string& pointAt,
                                      const std::string& arrowPosition) {
  Ui* ui = Game::inst->_ui.get();
  if (!ui)
    return;
  if (!show) {
    ui->showTutorialTip(false);
    return;
  }
  const engine::DisplayObject* control = _view.controlNamed(pointAt);
  // An unknown control name leaves the overlay as it is: no new tip appears and a shown one is not
  // hidden.
  if (!control)
    return;
  // The arrow's point touches the control's top centre; the tip stands beside it on the arrow's other side.
  const engine::Rectangle box = control->getBounds(Game::inst);
  // The bounds are in Game's coordinates, and subtracting the margin turns them into the design
  // area's. With pointX 400 and a box top of 500, a "left" arrow puts the tip at 510, 405 and
  // another arrow puts it at 290, 405.
  const double pointX = box.x + box.width / 2 - Main::margin();
  const double x = arrowPosition.find("left") != std::string::npos ? pointX + kTipArrowX : pointX - kTipArrowX;
  ui->showTutorialTip(true, getText("tut_text"), getText(textKey), x, box.y - kTipArrowY, arrowPosition);
}

void BattleSceneHost::showShop(const std::string& category, const std::string& item, const std::string& tutorial) {
  // An empty item or tutorial is passed on as the word "no".
  if (Game::inst->_ui)
    Game::inst->_ui->showShop(category, true, item.empty() ? "no" : item, tutorial.empty() ? "no" : tutorial);
}

void BattleSceneHost::doAds(const std::string& what, const std::string& continuation) {
  Game::inst->doAds(what, continuation.empty() ? "nothing" : continuation);
}

bool BattleSceneHost::checkIfRewardedVideoReady() {
  return Game::inst->checkIfRewardedVideoReady();
}

void BattleSceneHost::trackEvent(const std::string& category, const std::string& action, const std::string& label) {
  Game::inst->trackEvent(category, action, label);
}

void BattleSceneHost::bookFightResult(bool win) {
  // There is no null check here or in fillWinLoseScreen: BattleScene attaches the results before
  // it lets the engine set up its interface.
  _results->book(win);
}

void BattleSceneHost::fillWinLoseScreen(bool) {
  _results->fill();
}

// ---- The PvP link ----------------------------------------------------------------------------------------

void BattleSceneHost::startAppWarpGame() {
  // The link is null outside PvP, so this call and the ones below can be made in any fight without
  // asking for its kind.
  if (_pvp)
    _pvp->startAppWarpGame();
}

void BattleSceneHost::gameExited() {
  if (_pvp)
    _pvp->gameExited();
}

void BattleSceneHost::enableTimer(bool enable) {
  if (_pvp)
    _pvp->enableTimer(enable);
}

void BattleSceneHost::resync() {
  if (_pvp)
    _pvp->resync();
}

void BattleSceneHost::sendAction(const ActionType& action) {
  if (_pvp)
    _pvp->sendAction(action);
}

void BattleSceneHost::sendStun() {
  if (_pvp)
    _pvp->sendStun();
}

void BattleSceneHost::sendWin() {
  if (_pvp)
    _pvp->sendWin();
}

} // namespace scenes

/*
 * Carries out the steps battle scene tests share: boot the game, write a fight ticket, show the
 * scene and run frames until something holds. A ticket must be set before the scene is shown, and
 * the engine can be asked for at any time, giving null while there is none.
 */
#include "BattleRun.h"

#include "model/creatures/CreaturesManager.h"
#include "model/creatures/PlayableCreature.h"

#include <stdexcept>

BattleRun::BattleRun() {
  shell.boot();
}

void BattleRun::cupTicket(const std::string& enemyId) {
  const EnemyRecord* row = CreaturesManager::inst->enemyCreatures.returnCreatureById(enemyId);
  if (!row)
    throw std::invalid_argument("no roster row " + enemyId);
  // The cup's id is the part before the first dash: "europe1-1" belongs to "europe1".
  game().selectedTournament = FightTicket::cupFight(enemyId.substr(0, enemyId.find('-')), *row);
}

void BattleRun::tutorialTicket() {
  game().selectedTournament = FightTicket::tutorialFight();
}

void BattleRun::playerLevel(int level) {
  static_cast<PlayableCreature&>(*CreaturesManager::inst->getInst(game().selectedChar)).level = level;
}

void BattleRun::showBattle() {
  game().showScene("scenes::BattleScene");
}

scenes::BattleScene* BattleRun::scene() const {
  // Gives null when there is no current scene or when it is a different one.
  return dynamic_cast<scenes::BattleScene*>(game().mCurrentScene.get());
}

BattleEngine* BattleRun::engine() const {
  scenes::BattleScene* battle = scene();
  return battle ? battle->engine() : nullptr;
}

bool BattleRun::runUntil(const std::function<bool()>& done, double limit, double step) {
  const double end = now() + limit;
  // The condition is tested before the limit, so one that already holds needs no frame and one met
  // by the last frame still counts.
  while (!done()) {
    if (now() >= end)
      return false;
    shell.driver.frame(step);
  }
  return true;
}

bool BattleRun::tapFirstSkillToTheEnd(const std::function<void()>& eachFrame) {
  if (!runUntil([&] { return engine() && engine()->gameStarted; }, 5))
    return false;
  // The reference is kept for the whole run, so the scene must not be replaced before the result
  // is in.
  BattleEngine& fight = *engine();
  return runUntil(
      [&] {
        if (eachFrame)
          eachFrame();
        if (fight.handlersAttached())
          driver().tap("battle/ui/skill0");
        return fight.result() >= 0;
      },
      900, 0.05);
}

/*
 * Builds the map's two challenge dots, draws the rank-up one from the saved ladder state, and
 * turns a tap on either into a change of scene. Both dots share one touch handler, which tells
 * them apart by the FightTicket in their tmpObj. After a rank fight, settleLastFight takes the
 * result text left in Game's lastWonObj, has the ladder settle it and passes the outcome to
 * unlockNextRankDot for animation. The map's movie creator, map_mc and map size must be set before
 * the constructor runs, because the dots are made and placed with them.
 */
#include "scenes/LadderDots.h"

#include "engine/display/TextField.h"
#include "engine/display/TouchEvent.h"
#include "game/Game.h"
#include "model/FightEntry.h"
#include "model/FightTicket.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/PlayableCreature.h"
#include "particles/ParticleManager.h"
#include "scenes/LabButtons.h"
#include "scenes/MapKit.h"
#include "scenes/MapScene.h"
#include "ui/PanelKit.h"
#include "ui/PressPattern.h"
#include "ui/Ui.h"
#include "utils/MovieCreator.h"
#include "zembra/display/Movie.h"

#include <algorithm>

namespace scenes {

using namespace mapkit;
using panelkit::label;

std::shared_ptr<zembra::Movie> LadderDots::makeChallengeDot(const std::string& name, const std::string& challenge) {
  auto challengeDot = map_._movieCreator->createMovie("rankup_btn");
  challengeDot->setName(name);
  // The tap handler reads this back with any_cast<FightTicket>, which throws on any other type, so
  // the slot has to keep holding a FightTicket by value.
  FightTicket record;
  record.challenge = challenge;
  challengeDot->tmpObj = record;
  challengeDot->setScaleX(1.45);
  challengeDot->setScaleY(1.45);
  return challengeDot;
}

LadderDots::LadderDots(MapScene& map) : map_(map) {
  _challengeDot = makeChallengeDot("challengeDot", "rankup");
  movieIn(*_challengeDot, "fight_bt")
      .addChild(label({.width = 36,
                       .height = 28,
                       .font = "Anton",
                       .size = 20,
                       .content = std::to_string(FightEntry::energyCost),
                       .name = "ecost_txt",
                       .x = -14,
                       .y = -14}));
  // This label starts without text. lookOfRankupDot finds it by the name "rank_txt" and fills it
  // in, so it must be added before that call.
  _challengeDot->addChild(label({.width = 48,
                                 .height = 32,
                                 .font = "Anton",
                                 .size = 26,
                                 .color = 0x000000,
                                 .name = "rank_txt",
                                 .x = -24,
                                 .y = 34,
                                 .autoScale = true}));
  lookOfRankupDot();
  _challengeDot->setVisible(false);

  _challengeDotMod = makeChallengeDot("challengeDotMod", "mod");
  // Children of map_mc are placed from the map's centre, so half the map's size is taken off. On a
  // map 1000 wide, the lab's x of 600 becomes 100.
  _challengeDotMod->setPosition(kLabX - map_.map_mc_width / 2, kLabY - map_.map_mc_height / 2);
  // The cast drops the fraction, so a draw of 0.5 gives 95 + 2 = frame 97. The draw comes from
  // cosmeticRandom, while the ladder's rules are given logicRandom.
  movieIn(*_challengeDotMod, "head_item").goTo(95 + static_cast<int>(Game::inst->cosmeticRandom().next() * 5)).stop();
  movieIn(*_challengeDotMod, "rank_frame").goTo(4).stop();
  // star2 is left out of this list on purpose: it stays visible and is raised by 20 below.
  for (const char* hidden : {"star1", "star3", "num_bg", "stars_bg", "fight_bt"})
    show(*_challengeDotMod, hidden, false);
  show(movieIn(*_challengeDotMod, "fight_bt"), "energy", false);
  childIn(*_challengeDotMod, "star2").setY(childIn(*_challengeDotMod, "star2").y() - 20);
  _challengeDotMod->addChild(label({.width = 120,
                                    .height = 32,
                                    .font = "Anton",
                                    .size = 26,
                                    .content = "SECRET LAB",
                                    .name = "txt_txt",
                                    .x = -60,
                                    .y = 34,
                                    .autoScale = true}));
  if (!tutorial().modchallenge)
    addBadge(*map_._movieCreator, *_challengeDotMod, "new_one", 40, -50);
  _challengeDotMod->setVisible(false);
  // The listener sits on the very dot it captures, so a raw pointer is enough; a shared_ptr here
  // would make the dot keep itself alive.
  for (zembra::Movie* challengeDot : {_challengeDot.get(), _challengeDotMod.get()})
    challengeDot->addEventListener(engine::Event::TOUCH, [this, challengeDot](engine::Event& event) {
      if (releasedOn(event, *challengeDot))
        onChallengeRankupDotButtonTriggered(*challengeDot);
    });
  map_.map_mc->addChild(_challengeDot);
  map_.map_mc->addChild(_challengeDotMod);
}

// Reads the state as it is at the moment of the call. After a fight is settled the dot therefore
// keeps its old look until this runs again.
void LadderDots::lookOfRankupDot() {
  const RankupState& rankup = Game::inst->gameVars.challenges.rankup;
  // An unknown position leaves the dot where it was. The offsets put it to the left of and above
  // the map point.
  if (const auto point = map_.mapPoint(rankup.position))
    _challengeDot->setPosition(point->x - 90 - map_.map_mc_width / 2, point->y - 40 - map_.map_mc_height / 2);
  movieIn(*_challengeDot, "head_item").goTo(rankup.enemyLookId).stop();
  // Below rank 10 the frame is 0, then it goes up by one every five ranks: 10 to 14 give 1, 15
  // gives 2, 50 gives 9. The cap holds rank 55 and above at 9.
  const int frame = rankup.rank < 10 ? 0 : std::min(rankup.rank / 5 - 1, 9);
  movieIn(*_challengeDot, "rank_frame").goTo(frame).stop();
  // With 2 stars, star1 and star2 show; with 0 or -1, none do.
  for (int s = 1; s <= 3; ++s)
    show(*_challengeDot, "star" + std::to_string(s), rankup.stars >= s);
  static_cast<engine::TextField&>(childIn(*_challengeDot, "rank_txt")).setText(std::to_string(rankup.rank));
}

void LadderDots::onChallengeRankupDotButtonTriggered(zembra::Movie& dot) {
  map_.mapTutorialStepAtLeaving();
  if (std::any_cast<FightTicket>(dot.tmpObj).challenge == "mod") {
    Game::inst->_ui->showTutorialTip(false);
    map_.leaveTo("WindowsModScene");
    return;
  }
  GameVars& vars = Game::inst->gameVars;
  // Entry is charged before anything else is changed, so a refusal leaves selectedTournament and
  // the current scene as they were. The mod dot has already returned above and charges nothing
  // here.
  if (FightEntry::charge(vars, [] { Game::inst->writeSO(); }) == FightEntryOutcome::NoEnergy) {
    if (!tutorial().lowEnergy)
      Game::inst->_ui->showYesNo(true, "noenergy", "showShopBattery");
    else
      Game::inst->_ui->showEnergyWindow();
    return;
  }
  Game::inst->_ui->showTutorialTip(false);
  playSound("click");
  map_.updateUp();
  // The ticket is stored before the scene change is requested, so it is in place by the time the
  // map closes.
  Game::inst->selectedTournament = ladder().ticket(map_._player->level, CreaturesManager::inst->enemyCreatures);
  map_.leaveTo("BattleScene");
}

void LadderDots::changePictureTo(zembra::Movie& pic, const std::string& frame) {
  pic.goTo(frame).stop();
  Game::inst->particleManager->addBurstParticle(*_challengeDot, "hit_electric", 50, 40);
}

void LadderDots::popStar(int number) {
  auto* star = _challengeDot->getChildByName("star" + std::to_string(number));
  // The stars are numbered from 1, so a count of 0 or less finds no child and nothing is animated.
  if (!star)
    return;
  // The star is visible at once but fully transparent, so it stays unseen through the delay of 1,
  // then shrinks from double size and lands at 1.65.
  star->setVisible(true);
  star->setScaleX(2);
  star->setScaleY(2);
  star->setAlpha(0);
  engine::TweenProps pop;
  pop.scaleX = 1;
  pop.scaleY = 1;
  pop.alpha = 1;
  pop.delay = 1;
  pop.transition = engine::transitions::easeOutBack;
  map_._clock.tween(star->shared_from_this(), 0.65, pop);
}

void LadderDots::settleLastFight() {
  // Held by reference so that emptying it below changes Game's own record. Without that, the next
  // switch to challenge mode would settle the same fight again.
  std::optional<std::string>& result = Game::inst->lastWonObj.challenge;
  if (!result || result->empty())
    return;
  const LadderOutcome outcome = ladder().settle(*result, [] { Game::inst->writeSO(); });
  *result = "";
  if (outcome == LadderOutcome::StarWon)
    unlockNextRankDot("star+");
  else if (outcome == LadderOutcome::Risen)
    unlockNextRankDot("next");
  else if (outcome == LadderOutcome::StarLost)
    unlockNextRankDot("star-");
}

RankLadder LadderDots::ladder() const {
  return RankLadder(Game::inst->gameVars.challenges.rankup, map_.continents(), Game::inst->logicRandom());
}

// Runs after the ladder has been settled, so the rankup state read here is already the new one
// while the dot still shows the old one.
void LadderDots::unlockNextRankDot(const std::string& how) {
  const RankupState& rankup = Game::inst->gameVars.challenges.rankup;
  if (how == "star+") {
    // The look id is copied into the callback, so a later change of the ladder state cannot alter
    // which portrait appears.
    map_._clock.delayCall(
        [this, id = rankup.enemyLookId] { changePictureTo(movieIn(*_challengeDot, "head_item"), id); }, 0.5);
    // A win from -1 stars makes 0, which has no star to pop.
    popStar(rankup.stars);
    map_._clock.delayCall([] { playSound("swoosh"); }, 0.8);
    map_._clock.delayCall([] { playSound("open"); }, 1.2);
  } else if (how == "next") {
    // The star is given as a fixed 3 rather than read from rankup.stars, because the state has
    // already moved on to the next rank.
    popStar(3);
    map_._clock.delayCall([] { playSound("swoosh"); }, 0.8);
    map_._clock.delayCall([] { playSound("open"); }, 1.2);
    map_._clock.delayCall([] { playSound("otherbuff"); }, 1.8);
    // The third star lands at 1.65, so waiting until 2 lets it be seen before the dot moves on.
    map_._clock.delayCall([this] { unlockNextRankDot("nextRank"); }, 2);
  } else if (how == "nextRank") {
    // The dot is moved first, so that the smoke below, placed from its coordinates, bursts at the
    // new position.
    lookOfRankupDot();
    Game::inst->particleManager->addBurstParticle(*map_.map_mc, "hit_smoke", _challengeDot->x() + 50,
                                                  _challengeDot->y() + 40);
    if (const auto point = map_.mapPoint(rankup.position))
      map_.map_mc->centerZoomOn({kAll, point->x, point->y}, 0.65, 0.3, true);
  }
}

} // namespace scenes

/*
 * Runs the lab where the player creates a mutant and sends it through rows of five fights, with
 * its progress kept in the ModChallenge record. If a challenge exists, setupWindows loads its base
 * creature and continues through setupCreature and continueSetupCreature; otherwise it shows an
 * empty lab, and onCreate draws a creature and leads to the genes window. mutationComplete then
 * fits the pose, buttons, slots and texts to the record. onHeal brings a dead mutant back in
 * place, while onPlay leaves for the battle. The monitor and _player must be set up before
 * mutationComplete runs.
 */
#include "scenes/WindowsModScene.h"

#include "engine/display/TextField.h"
#include "engine/particles/ParticleSystem.h"
#include "game/Game.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/PlayableCreature.h"
#include "particles/ParticleManager.h"
#include "scenes/LabButtons.h"
#include "scenes/MutationStation.h"
#include "scenes/StatsMonitor.h"
#include "sound/SoundManager.h"
#include "ui/PanelKit.h"
#include "ui/Ui.h"
#include "utils/MovieCreator.h"
#include "zembra/display/Movie.h"

#include <numbers>

namespace scenes {

namespace {

// Three degrees in radians, about -0.052, for the tilt of the track texts.
constexpr double kTextTilt = -3 * std::numbers::pi / 180;
constexpr std::uint32_t kTrackTextColor = 0xFFE070;

// The frame of a slot by its state (-1 locked, 0 next, 1 lost, 2 won); the fifth slot is the potion's.
const char* slotFrame(int slot, int state) {
  static const char* const kSlots[] = {"block", "default", "lose", "win"};
  static const char* const kFifth[] = {"heal", "heal", "heal_lose", "heal_win"};
  // Shifts the state to an index from 0: -1 picks "block" and 2 picks "win", or "heal_win" in the
  // fifth slot. States outside the range take the nearest end.
  const int at = std::clamp(state, -1, 2) + 1;
  return slot == 4 ? kFifth[at] : kSlots[at];
}

// The words carry their own leading space: 1 with " Win" gives "1 Win", and 0 takes the plural.
std::string plural(int count, const char* one, const char* many) {
  return std::to_string(count) + (count == 1 ? one : many);
}

// The chosen head variant is a movie of its own inside the head, so it is given the same loop as
// the body. A frame past the head's children is skipped.
void poseLoop(zembra::Movie& creature, const std::vector<LookPart>& look, const char* from, const char* to) {
  creature.loopBetweenFrames(from, to);
  if (auto* head = dynamic_cast<zembra::Movie*>(creature.getChildByName("head")))
    for (const LookPart& part : look)
      if (part.name == "head" && part.frame < head->numChildren())
        if (auto* variant = dynamic_cast<zembra::Movie*>(head->getChildAt(part.frame).get()))
          variant->loopBetweenFrames(from, to);
}

} // namespace

WindowsModScene::WindowsModScene() : Laboratory("bg_mod", "main_menu_mod", "menu_genes_mod") {}

WindowsModScene::~WindowsModScene() = default;

// A new wrapper is made on each call, so changes must land in gameVars to be seen by the next one;
// the callback saves them.
ModChallenge WindowsModScene::challenge() const {
  return ModChallenge(Game::inst->gameVars, [] { Game::inst->writeSO(); });
}

// The wrapper is a temporary that is gone on return, so state() must refer to data outside it for
// this reference to stay valid.
ModChallengeState& WindowsModScene::record() const {
  return challenge().state();
}

void WindowsModScene::setupWindows(std::shared_ptr<zembra::Library> library) {
  createWindows(std::move(library));
  setupLab();
  ModChallenge mod = challenge();
  if (mod.exists()) {
    // Hidden while the creature loads; mutationComplete later shows "btn_play" for a living mutant
    // or "btn_create" for a dead one.
    for (const char* hidden : {"btn_pvp", "icon_loading", "btn_play", "btn_create"})
      lab_mc->getChildByName(hidden)->setVisible(false);
    playerCreature = record().baseCreature;
    CreaturesManager::inst->loadCreatureLibrary(
        setupStep("assets/" + playerCreature + ".zip", [this] { setupCreature(); }), -1, playerCreature);
    // Set-up is not finished here: setupDone waits for continueSetupCreature, after the library
    // has loaded.
    return;
  }
  mod.reset();
  showWindow("lab");
  setupMonitor();
  // There is no creature to describe yet, so noise covers the empty values.
  monitor_->turnOffMonitor();
  station_->shakeStationABit();
  labShowBeforeCreate();
  setupDone();
}

void WindowsModScene::setupCreature() {
  takePlayer();
  challenge().applyStats(*_player);
  placePlayer();
  // A record without a saved look falls back to the creature's own.
  MutationStation::wearLook(*_player_movie, record().look.value_or(_player->look), false);
  _player_movie->stopLoopingBetweenFrames();
  _player_movie->stop();
  showWindow("lab");
  continueSetupCreature();
}

void WindowsModScene::continueSetupCreature() {
  // The ads front may run its continuation on a lab already set up.
  if (interstitialFirst() || monitor_)
    return;
  setupMonitor();
  setupGenes();
  mutateCreature();
  setupDone();
}

// Reached from onCreate once the drawn creature's library is loaded. The genes are still to be
// chosen, so this opens their window where continueSetupCreature would mutate at once.
void WindowsModScene::setupCreatureAndGoToGenes() {
  takePlayer();
  station_->lidOnTop();
  setupMonitor();
  setupGenes();
  showWindow("genes", true);
  setupDone();
}

void WindowsModScene::windowShow(const std::string& what) {
  if (what == "genes")
    genesShow();
}

void WindowsModScene::setupLab() {
  addCaption(childMovie(*lab_mc, "btn_back"), "btn_back", "orange", -5);
  addCaption(childMovie(*lab_mc, "btn_play"), "btn_play", "green", -5);
  pressButton(childMovie(*lab_mc, "btn_back"), "click", [this] { closeLater("MapScene"); });
  pressButton(childMovie(*lab_mc, "btn_create"), "click", [this] { onCreate(); });
  pressButton(childMovie(*lab_mc, "btn_play"), "", [this] { onPlay(); });
  zembra::Movie& heal = childMovie(*lab_mc, "heal_bt");
  pressButton(heal, "", [this] { onHeal(); });
  heal.setVisible(false);
  // Measured in the button's own space, since the price becomes its child. A box of 200 by 80 from
  // 0, 0 puts the price at 130, 54, near the lower right corner.
  const engine::Rectangle box = heal.getBounds(&heal);
  auto price = geneText("cost_txt", box.x + box.width - 70, box.y + box.height - 26, 60, 22, "A_Machine", 18);
  price->setText(std::to_string(ModChallenge::resurrectionPrice));
  heal.addChild(price);

  zembra::Movie& levels = childMovie(*lab_mc, "levels");
  levels.setVisible(false);
  for (int k = 1; k <= 5; ++k)
    childMovie(levels, "sp" + std::to_string(k)).goTo(0).stop();
  struct TrackText {
    const char* name;
    const char* text;
    double x;
    double y;
    double width;
  };
  const TrackText texts[] = {
      {"txt", "Fifth win will give you one resurrection potion!", 15, 95, 400},
      {"rise_txt", "Resurrections: 0 times", 15, 128, 400},
      {"wins_txt", "Wins: 0", 15, 165, 160},
      {"maxwins_txt", "All Time Record: 0 Wins", 185, 165, 230},
  };
  // The names matter: writeTrackTexts finds three of these fields by name and casts them
  // unchecked. The texts given here stand until it runs.
  for (const TrackText& t : texts) {
    auto field = panelkit::label({t.width, 28, "A_Machine", 18, t.text, kTrackTextColor, engine::HAlign::Left});
    field->setName(t.name);
    field->setPosition(t.x, t.y);
    field->setAutoScale(true);
    field->setRotation(kTextTilt);
    field->setTouchable(false);
    levels.addChild(field);
  }
}

void WindowsModScene::labShowBeforeCreate() {
  for (const char* hidden : {"levels", "heal_bt", "btn_pvp", "btn_play", "icon_loading"})
    lab_mc->getChildByName(hidden)->setVisible(false);
  // In English in every language, title included.
  Game::inst->_ui->showTutorialTip(true, "START HERE", "Create new Mutant mixing some genes", 640, 320, "bottom-left");
}

void WindowsModScene::setupMonitor() {
  monitor_ = std::make_unique<StatsMonitor>(childMovie(*lab_mc, "monitor"), *_movieCreator, _clock);
  const ModChallengeState& mod = record();
  // With no life recorded the bar is empty, which also avoids dividing by zero. The cast keeps the
  // fraction: 50 of 80 fills 0.625.
  const double fill = mod.maxlife > 0 ? static_cast<double>(mod.life) / mod.maxlife : 0;
  monitor_->setupMonitor({"HP:", "%", fill, "bar_sp", "mc"}, {"", "", "", "%", "%", "%", ""});
}

void WindowsModScene::updateMonitor() {
  StatsMonitor::Values values = StatsMonitor::valuesOf(*_player);
  // The mutant's recorded name replaces the one valuesOf took from the creature.
  values.name = record().name;
  monitor_->updateMonitor(values);
}

void WindowsModScene::writeTrackTexts() {
  const ModChallengeState& mod = record();
  zembra::Movie& levels = childMovie(*lab_mc, "levels");
  const auto write = [&levels](const char* name, const std::string& text) {
    static_cast<engine::TextField*>(levels.getChildByName(name))->setText(text);
  };
  write("wins_txt", "Wins: " + std::to_string(mod.wins));
  write("maxwins_txt", "All Time Record: " + plural(mod.maxwins, " Win", " Wins"));
  write("rise_txt", "Resurrections: " + plural(mod.canrise, " time", " times"));
}

void WindowsModScene::showSlots() {
  zembra::Movie& levels = childMovie(*lab_mc, "levels");
  const ModChallengeState& mod = record();
  // Slots are named from sp1 but winArr counts from 0, so sp5 shows entry 4.
  for (int k = 0; k < 5; ++k)
    childMovie(levels, "sp" + std::to_string(k + 1)).goTo(slotFrame(k, mod.winArr[static_cast<std::size_t>(k)])).stop();
}

void WindowsModScene::mutationComplete() {
  station_->rise();
  const ModChallengeState& mod = record();
  const std::vector<LookPart> look = mod.look.value_or(_player->look);
  MutationStation::wearLook(*_player_movie, look, true);
  if (mod.dead) {
    // The stay loop has to end before the death frames can play through to their stop. The head
    // variant runs separately and needs the same steps.
    _player_movie->stopLoopingBetweenFrames();
    _player_movie->goTo("die").playTo("die_stop");
    if (auto* head = dynamic_cast<zembra::Movie*>(_player_movie->getChildByName("head")))
      for (const LookPart& part : look)
        if (part.name == "head" && part.frame < head->numChildren())
          if (auto* variant = dynamic_cast<zembra::Movie*>(head->getChildAt(part.frame).get())) {
            variant->stopLoopingBetweenFrames();
            variant->goTo("die").playTo("die_stop");
          }
    // look is captured by value because the local is gone when the call runs half a second later.
    _clock.delayCall(
        [this, look] {
          for (const LookPart& part : look)
            if (auto* movie = dynamic_cast<zembra::Movie*>(_player_movie->getChildByName(part.name)))
              movie->playChildrenOnly();
        },
        0.5);
    // Healing is offered only while a resurrection is left; creating a new mutant is open to a
    // dead one either way.
    lab_mc->getChildByName("heal_bt")->setVisible(mod.canrise > 0);
    lab_mc->getChildByName("btn_create")->setVisible(true);
    Game::inst->particleManager->addBParticle(*_player_movie, "poisonscull_mod", 0, -230,
                                              engine::ParticleSystem::kEndless);
  } else {
    lab_mc->getChildByName("btn_play")->setVisible(true);
  }
  writeTrackTexts();
  lab_mc->getChildByName("levels")->setVisible(true);
  showSlots();
  const int last = ModChallenge::lastPlayedSlot(mod.winArr);
  const auto& event = Game::inst->lastWonObj.challenge;
  // The slot pops just when the last recorded event was a fight of this challenge; a negative
  // index means there is no slot to pop.
  if (last >= 0 && event && (*event == "mod_win" || *event == "mod_lose")) {
    zembra::Movie& slot = childMovie(childMovie(*lab_mc, "levels"), "sp" + std::to_string(last + 1));
    slot.setScale(1.5);
    _clock.tween(slot.shared_from_this(), 1,
                 {.scaleX = 1, .scaleY = 1, .transition = engine::transitions::easeOutBack});
  }
  // Runs after showSlots, so the finished row stays visible for a second before animateNewFive
  // draws the new one.
  if (challenge().startNewFiveAfterFifth())
    _clock.delayCall([this] { animateNewFive(); }, 1);
  // The stats go onto the creature first, because updateMonitor reads its values from there.
  challenge().applyStats(*_player);
  updateMonitor();
  if (Game::inst->gameVars.tutorial.lab_new == 3)
    showTutorialTip(Game::inst->_txt->text("tut_clickPlay"), 600, 340, "bottom-right");
}

void WindowsModScene::animateNewFive() {
  showSlots();
  zembra::Movie& levels = childMovie(*lab_mc, "levels");
  for (int k = 1; k <= 5; ++k) {
    zembra::Movie& slot = childMovie(levels, "sp" + std::to_string(k));
    // The pop started in mutationComplete may still be running on this slot, and two tweens would
    // both write its scale.
    _clock.juggler().removeTweens(&slot);
    slot.setScale(1.3);
    _clock.tween(slot.shared_from_this(), 0.3,
                 {.scaleX = 1, .scaleY = 1, .transition = engine::transitions::easeOutBack});
  }
}

void WindowsModScene::onHeal() {
  const ResurrectionOutcome outcome = challenge().resurrect();
  if (outcome == ResurrectionOutcome::NoMoney) {
    // Without enough money the method ends here with the mutant still dead, and the player is
    // asked about the shop instead.
    Game::inst->_ui->showYesNo(true, "nomoney", "showShopMoneyPack1");
    return;
  }
  updateUp();
  if (outcome == ResurrectionOutcome::NewFive)
    animateNewFive();
  else
    showSlots();
  const ModChallengeState& mod = record();
  // The bar is set by itself, as updateMonitor replaces the values but not the level line.
  monitor_->setFill(mod.maxlife > 0 ? static_cast<double>(mod.life) / mod.maxlife : 0);
  writeTrackTexts();
  // From here on the dead state set up by mutationComplete is undone: the skull particles stop,
  // the create and heal buttons go, the body and head loop again and play returns.
  Game::inst->particleManager->stopSomeOtherPS("poisonscull_mod");
  Game::inst->particleManager->addBurstParticle(station_->station(), "smoke_lab", 100, 400, 0.5);
  Game::soundManager->playSound("steam1");
  lab_mc->getChildByName("btn_create")->setVisible(false);
  lab_mc->getChildByName("heal_bt")->setVisible(false);
  poseLoop(*_player_movie, mod.look.value_or(_player->look), "stay", "stay_stop");
  lab_mc->getChildByName("btn_play")->setVisible(true);
}

void WindowsModScene::onCreate() {
  ModChallenge mod = challenge();
  // A base creature in the record means a mutant already exists. Its record is cleared and the
  // scene reopened, so creation starts from an empty lab.
  if (!record().baseCreature.empty()) {
    mod.reset();
    closeLater("WindowsModScene");
    return;
  }
  playerCreature = mod.drawBaseCreature(Game::inst->logicRandom());
  // Hidden before loading starts, so a second press cannot draw another creature meanwhile.
  lab_mc->getChildByName("btn_create")->setVisible(false);
  CreaturesManager::inst->loadCreatureLibrary(
      setupStep("assets/" + playerCreature + ".zip", [this] { setupCreatureAndGoToGenes(); }), -1, playerCreature);
}

void WindowsModScene::onPlay() {
  // The ticket is stored before the close is requested, so it is in place when the battle scene
  // opens.
  Game::inst->selectedTournament =
      challenge().playTicket(CreaturesManager::inst->enemyCreatures, Game::inst->logicRandom());
  hideTutorialTip();
  closeLater("BattleScene");
}

void WindowsModScene::disposeOwn() {
  hideTutorialTip();
  firstOneMc = nullptr;
}

} // namespace scenes
